#include "platform/plugins/ServiceStandIns.h"

#include "base/DateTime.h"
#include "base/Format.h"

namespace Platform {
namespace {

constexpr const char* ConsentReceiver = "AndroidGDPRHelperBinding";
enum ConsentStatus { Unknown = 0, NotApplicable = 1, Granted = 2, NotGranted = 3 };

} // namespace

MonitoringStandIn::MonitoringStandIn() : StandIn("monitoring") {
    On("Init", [] {});
    On("send", [this](const Json& arguments) {
        Journal(Json::Object(
            {{"at", Clock::UtcNow().ToIso()}, {"event", arguments.At(0)}, {"parameters", arguments.At(1)}}));
    });
}

RemoteConfigStandIn::RemoteConfigStandIn() : StandIn("remote-config") {
    On("Init", [] {});
    On("SetData", [this](const Json& arguments) { SaveState(arguments.At(0)); });
}

ConsentStandIn::ConsentStandIn() : StandIn("consent"), _granted(LoadState()["granted"] == Json(true)) {
    On("Init", [this] { Announce(); });
    On("shouldAskForConsent", [this] { return ShouldAsk(); });
    On("userIsInGDPRCountry", [this] { return inGdprCountry; });
    On("getCurrentConsentStatus", [this] { return Status(); });
    On("grantConsent", [this] {
        _granted = true;
        refused = false;
        SaveState(Json::Object({{"granted", true}}));
        Announce();
    });
}

int ConsentStandIn::Status() const {
    if (!inGdprCountry) return NotApplicable;
    return _granted ? Granted : refused ? NotGranted : Unknown;
}

void ConsentStandIn::Announce() const {
    SendMessage(ConsentReceiver, "OnShouldAskForConsentUpdated", ToText(ShouldAsk()));
    if (!ShouldAsk()) SendMessage(ConsentReceiver, "OnConsentResolved", ToText(Status()));
}

NotificationStandIn::NotificationStandIn() : StandIn("notifications") {
    if (const Json kept = LoadState(); kept.IsArray()) _scheduled = kept;

    On("Init", [] {});
    On("Clear", [this] { SaveState(_scheduled = Json::Array()); });
    for (const char* method : {"DisplayLater", "DisplayLaterWithUrlPicture", "DisplayLaterWithLocalPicture"}) {
        On(method, [this](const Json& given) { Schedule(given.At(0), given.At(1), given.At(2), given.At(3)); });
    }
    On("DisplayLaterWithCustomNotification", [this](const Json& arguments) {
        const Json custom = Json::Parse(arguments.At(0).AsText());
        Schedule(custom["tag"], custom["title"], custom["description"], custom["delayInSeconds"]);
    });
    for (const char* method : {"EnablePush", "SendPush"}) {
        On(method, [this, method](const Json& arguments) { Journal(Json::Object({{method, arguments}})); });
    }
}

void NotificationStandIn::Schedule(const Json& tag, const Json& title, const Json& message, const Json& delay) {
    _scheduled.Add(Json::Object({{"tag", tag}, {"title", title}, {"message", message}, {"delayInSeconds", delay}}));
    SaveState(_scheduled);
}

PLUGIN_STAND_IN(MonitoringStandIn)
PLUGIN_STAND_IN(RemoteConfigStandIn)
PLUGIN_STAND_IN(ConsentStandIn)
PLUGIN_STAND_IN(NotificationStandIn)

} // namespace Platform
