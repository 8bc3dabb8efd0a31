#include "platform/plugins/AnalyticsStandIns.h"

#include "base/DateTime.h"
#include "base/Text.h"
#include "platform/crypto/Digest.h"
#include "platform/plugins/DeviceStandIns.h"

namespace Platform {
namespace {

std::string RandomId() {
    constexpr size_t Size = 16;
    return Text::ToHex(Crypto::RandomBytes(Size));
}

} // namespace

AnalyticsStandIn::AnalyticsStandIn() : StandIn("analytics"), _installation(LoadState()) {
    if (!_installation["sessions"].IsInteger()) {
        _installation = Json::Object({{"id", RandomId()},
                                      {"activated", Clock::UtcNow().ToIso()},
                                      {"version", ActivityStandIn::VersionCode},
                                      {"sessions", 0}});
    }
    On("Init", [this] { StartSession(); });
    On("SetHeader", [this](const Json& arguments) { Journal(Json::Object({{"headers", arguments.At(0)}})); });
    On("LogEvent", [this](const Json& arguments) {
        Journal(Json::Object({{"at", Clock::UtcNow().ToIso()},
                              {"event", arguments.At(0)},
                              {"parameters", arguments.At(1)},
                              {"timed", arguments.At(2)}}));
    });
    On("IsFirstRun", [this] { return _installation["sessions"].AsInt() <= 1; });
    On("IsReinstall", [] { return false; }); // nothing outlives the data folder
    On("GetSessionCount", [this] { return _installation["sessions"]; });
    On("GetActivationDate", [this] { return _installation["activated"]; });
    On("GetFirstInstallId", [this] { return _installation["id"]; });
    On("GetFirstInstallAppVersion", [this] { return _installation["version"]; });
}

void AnalyticsStandIn::StartSession() {
    _installation.Set("sessions", _installation["sessions"].AsInt() + 1);
    SaveState(_installation);
}

AdvertisingIdStandIn::AdvertisingIdStandIn() : StandIn("advertising-id"), _id(LoadState()) {
    if (!_id.IsText()) SaveState(_id = RandomId());
    On("getAdvertisingId", [this] { return _id; });
}

CrashLogStandIn::CrashLogStandIn() : StandIn("crash-breadcrumbs") {
    On("Log", [this](const Json& arguments) { Journal(arguments.At(0)); });
}

PLUGIN_STAND_IN(AnalyticsStandIn)
PLUGIN_STAND_IN(AdvertisingIdStandIn)
PLUGIN_STAND_IN(CrashLogStandIn)

} // namespace Platform
