#pragma once
#include "platform/plugins/StandIn.h"

namespace Platform {

/// Facts about the device. Region and language come from the desktop's locale.
class DeviceInfoStandIn final : public StandIn {
public:
    static constexpr const char* ClassName = "com.vexlo.libs.core.DeviceInfoRetriever";
    /// The name under which the quality listing knows every desktop.
    static constexpr const char* Model = "Linux Desktop";

    /// The environment variable `GRAVIK_DEVICE_MODEL` names another device, whose quality tier the game then takes.
    static constexpr const char* ModelOverride = "GRAVIK_DEVICE_MODEL";
    static std::string OverriddenModel();

    DeviceInfoStandIn();

    std::string region = "US";
    std::string language = "en";
};

/// The system's properties; the proxy's come from the environment variable `http_proxy`.
class SystemStandIn final : public StandIn {
public:
    static constexpr const char* ClassName = "java.lang.System";

    SystemStandIn();

    std::map<std::string, std::string> properties;
};

/// The running application: its package and its files.
class ActivityStandIn final : public StandIn {
public:
    static constexpr const char* ClassName = "android.app.Activity";
    static constexpr const char* PackageName = "com.vexlo.gravikbrawl";
    static constexpr int VersionCode = 1;

    ActivityStandIn();
};

} // namespace Platform
