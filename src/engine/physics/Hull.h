#pragma once
#include "engine/math/Vector.h"

#include <span>
#include <vector>

namespace Engine {

/// The triangles of the smallest convex shape around the points, as indices, clockwise from outside.
std::vector<int> HullTriangles(std::span<const Vector3> points);

} // namespace Engine
