/*
 * Checks the casual mode rotation from a table of times, mode lists and periods. The time is
 * divided into periods, the period's number modulo the list's length picks the mode, and the end
 * of the period is the change date.
 */
#include "ui/matchmaking/GameModes.h"

#include <gtest/gtest.h>

namespace {

using enum GameMode;
// The order matters: period 500000 leaves remainder 2 when divided by 3 and so picks
// CaptureTheFlag, and period 500001 leaves 0 and picks Domination.
const std::vector<GameMode> Three{Domination, Conquest, CaptureTheFlag};

struct RotationCase {
    const char* name;
    double now;
    std::vector<GameMode> rotation;
    int periodSeconds;
    bool canRotate;
    GameMode mode;
    // Empty when nothing can change, as with an empty list or a period of zero or less. A player
    // who may not rotate still gets a date.
    std::optional<int64_t> changesAt;
};

TEST(CasualRotation, PicksTheModeOfThePeriodAndWhenItEnds) {
    const RotationCase cases[] = {
        {"period 500000 of three", 1'800'000'000.5, Three, 3600, true, CaptureTheFlag, 1'800'003'600},
        {"the next period", 1'800'003'600.25, Three, 3600, true, Domination, 1'800'007'200},
        {"after 2038 the date still moves on", 2'200'000'000, Three, 3600, true, CaptureTheFlag, 2'200'003'200},
        {"a new player keeps the start mode", 1'800'000'000, Three, 3600, false, TeamDeathMatch, 1'800'003'600},
        {"no rotation", 1'800'000'000, {}, 3600, true, TeamDeathMatch, std::nullopt},
        {"no period", 1'800'000'000, Three, 0, true, TeamDeathMatch, std::nullopt},
        {"a negative period", 1'800'000'000, Three, -60, true, TeamDeathMatch, std::nullopt},
    };
    for (const RotationCase& test : cases) {
        SCOPED_TRACE(test.name);
        const CasualRotation rotation =
            CasualRotation::At(test.now, test.rotation, test.periodSeconds, test.canRotate, TeamDeathMatch);
        EXPECT_EQ(rotation.mode, test.mode);
        // Stops here on a mismatch, so that the date below is not read from an empty optional.
        ASSERT_EQ(rotation.changeDate.has_value(), test.changesAt.has_value());
        if (test.changesAt) EXPECT_EQ(rotation.changeDate->UnixSeconds(), *test.changesAt);
    }
}

} // namespace
