#pragma once
#include "base/NotBuilt.h"

#include <string>

namespace Vexlo {

class DeviceInfo {
public:
    static std::string Model() {
        NOT_BUILT("DeviceInfo::Model");
        return {};
    }
    static std::string SystemVersion() {
        NOT_BUILT("DeviceInfo::SystemVersion");
        return {};
    }
};

} // namespace Vexlo
