#pragma once
#include "base/Described.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace Engine {

/// The walker that a navigation mesh is made for, in metres and degrees.
struct Walker {
    DESCRIBED(Walker)

    float radius = 0.5f;
    float height = 2;
    float stepHeight = 0.4f;
    float steepestSlope = 42;
};

struct Obstacle {
    /// Three for each triangle, clockwise seen from outside.
    std::vector<Vector3> corners;
    bool convex = true;
};

/// The bytes of a `NavigationMesh` over the solids' surfaces. Throws when there is nowhere to walk.
std::string BakeNavigation(const std::vector<Obstacle>& solids, const Walker& walker);

} // namespace Engine
