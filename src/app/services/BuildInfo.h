#pragma once
#include "base/NotBuilt.h"

#include <string>

namespace Vexlo::Core {

class BuildInfo {
public:
    static std::string BuildNumber() {
        NOT_BUILT("BuildInfo::BuildNumber");
        return {};
    }
    static std::string AppVersion() {
        NOT_BUILT("BuildInfo::AppVersion");
        return {};
    }
};

} // namespace Vexlo::Core
