#pragma once
#include "core/Singleton.h"

namespace Vexlo::Core {

/// What the build wrote about itself: a line "[BuildInfo]", then lines of "Key: value".
struct BuildInfoData {
    DESCRIBED(BuildInfoData)

    /// Ignores unknown keys. Throws `Format` for another first line, or a flag that is neither true nor false.
    void Load(std::string_view content);
    std::string ToString() const;

    std::string AppVersion;
    std::string BuildNumber;
    std::string BuildDate;
    bool IsRetail = false;
    bool IsEngineDevelopment = false;
    std::string CompanyName;
    std::string ProductName;
    std::string iPhoneBundleIdentifier;
};

/// Describes the running build, from the resource "BuildInfo", and remembers the number of the one that ran before.
class BuildInfo final : public AutoCreateManager<BuildInfo> {
    ENGINE_COMPONENT(BuildInfo)

public:
    /// Nothing without the resource; the texts below are then empty.
    static std::optional<BuildInfoData> Data();
    static std::string BuildNumber() { return Data().value_or(BuildInfoData()).BuildNumber; }
    static std::string AppVersion() { return Data().value_or(BuildInfoData()).AppVersion; }
    /// The name players know the application by.
    static std::string ProductName() { return Data().value_or(BuildInfoData()).ProductName; }
    static std::string LastRunBuildNumber() { return Instance()->_lastRunBuildNumber; }
    /// True on the first run after an installation or an update.
    static bool HasBuildNumberChanged() { return Data() && BuildNumber() != LastRunBuildNumber(); }

    void OnCreated() override;

private:
    std::optional<BuildInfoData> _data;
    std::string _lastRunBuildNumber;
};

} // namespace Vexlo::Core
