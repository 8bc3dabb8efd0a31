#pragma once
#include "base/NotBuilt.h"
#include "engine/math/Vector.h"

namespace Ombrial::GFX {

/// Paints blood on the level.
class BloodPainterManager {
public:
    static void AddSplat(Vector3 /*position*/, Vector3 /*direction*/, Vector3 /*normal*/) {
        NOT_BUILT("BloodPainterManager::AddSplat");
    }
};

} // namespace Ombrial::GFX
