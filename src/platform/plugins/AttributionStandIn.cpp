#include "platform/plugins/AttributionStandIn.h"

#include "base/DateTime.h"

namespace Platform {

AttributionStandIn::AttributionStandIn() : StandIn("attribution") {
    On("start", [] {});
    On("trackEvent", [this](const Json& arguments) {
        Journal(Json::Object({{"at", Clock::UtcNow().ToIso()}, {"event", arguments.At(0)}}));
    });
}

PLUGIN_STAND_IN(AttributionStandIn)

} // namespace Platform
