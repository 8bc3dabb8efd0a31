#pragma once
#include "engine/assets/DataAsset.h"
#include "engine/math/Vector.h"
#include "engine/scene/Layers.h"

#include <map>

namespace Engine {

/// The resource "PhysicsSettings". Without one, all layers collide.
class PhysicsSettings final : public DataAsset {
    DESCRIBED(PhysicsSettings)

public:
    Vector3 gravity{0, -9.81f, 0};
    /// For a layer, those whose colliders it bumps into or triggers. A pair need be listed one way only.
    std::map<int, LayerMask> collisions;
};

} // namespace Engine
