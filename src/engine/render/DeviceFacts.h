#pragma once
#include <string>

namespace Engine {

/// What the graphics driver says about itself.
struct DeviceFacts {
    /// Filled when a device that draws is made.
    static DeviceFacts& Current() {
        static DeviceFacts facts;
        return facts;
    }

    std::string api = "Null";
    std::string vendor;
    std::string version;
    int shaderLevel = 0;
    int maxTextureSize = 0;
    int maxCubeSize = 0;
    int maxTargets = 0;
};

} // namespace Engine
