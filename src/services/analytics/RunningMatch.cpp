/*
 * After NOT_BUILT, answers with an empty optional, so callers get no match facts.
 */
#include "base/NotBuilt.h"
#include "services/analytics/AnalyticsState.h"

std::optional<Analytics::MatchFacts> Analytics::ReadRunningMatch() {
    NOT_BUILT("Analytics::ReadRunningMatch");
    return std::nullopt;
}
