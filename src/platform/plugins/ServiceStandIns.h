#pragma once
#include "platform/plugins/StandIn.h"

namespace Platform {

/// Writes technical events to its journal.
class MonitoringStandIn final : public StandIn {
public:
    static constexpr const char* ClassName = "com.vexlo.libs.monitoring.engine.MonitoringWrapper";
    MonitoringStandIn();
};

/// Keeps the latest configuration document.
class RemoteConfigStandIn final : public StandIn {
public:
    static constexpr const char* ClassName = "com.vexlo.libs.remoteconfig.engine.RemoteConfigWrapper";
    RemoteConfigStandIn();
};

/// No data leaves the machine, so consent does not apply unless `inGdprCountry` is set.
class ConsentStandIn final : public StandIn {
public:
    static constexpr const char* ClassName = "com.vexlo.libs.gdpr.engine.GDPRHelperWrapper";
    ConsentStandIn();

    bool inGdprCountry = false;
    /// The player has said no; a grant later replaces it.
    bool refused = false;

private:
    bool ShouldAsk() const { return inGdprCountry && !_granted; }
    int Status() const;
    void Announce() const;

    bool _granted = false;
};

/// Keeps the list of scheduled notifications and the push registration. It shows nothing.
class NotificationStandIn final : public StandIn {
public:
    static constexpr const char* ClassName = "com.vexlo.libs.notifications.engine.NotificationWrapper";
    NotificationStandIn();

    /// An array of {"tag", "title", "message", "delayInSeconds"}.
    const Json& Scheduled() const { return _scheduled; }

private:
    void Schedule(const Json& tag, const Json& title, const Json& message, const Json& delay);

    Json _scheduled = Json::Array();
};

} // namespace Platform
