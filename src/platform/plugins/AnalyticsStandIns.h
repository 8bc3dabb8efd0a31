#pragma once
#include "platform/plugins/StandIn.h"

namespace Platform {

/// Writes events and headers to its journal, and remembers the facts of this installation.
class AnalyticsStandIn final : public StandIn {
public:
    static constexpr const char* ClassName = "com.vexlo.libs.analytics.engine.AnalyticsWrapper";
    AnalyticsStandIn();

private:
    void StartSession();

    Json _installation;
};

/// A random advertising id, made once.
class AdvertisingIdStandIn final : public StandIn {
public:
    static constexpr const char* ClassName = "com.vexlo.libs.analytics.AnalyticsInfoRetriever";
    AdvertisingIdStandIn();

private:
    Json _id;
};

/// The crash reporter's trail of breadcrumbs, in its journal.
class CrashLogStandIn final : public StandIn {
public:
    static constexpr const char* ClassName = "CrashReport";
    CrashLogStandIn();
};

} // namespace Platform
