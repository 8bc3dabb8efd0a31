#pragma once
#include "engine/math/Matrix4.h"

#include <vector>

namespace Engine::Modelling {

/// The corners of a flat face, ordered so that the cross product of two successive edges points outwards.
using Polygon = std::vector<Vector3>;

/// Points outwards; its length is the polygon's area.
Vector3 AreaVector(const Polygon& polygon);
Vector3 Normal(const Polygon& polygon);
Vector3 Centre(const Polygon& polygon);

/// The polygon itself when it is convex, else its triangles.
std::vector<Polygon> ConvexPieces(const Polygon& polygon);

/// Cuts a convex polygon along the lines of a grid of cubes with edges of `cell` metres.
std::vector<Polygon> CutByGrid(const Polygon& polygon, float cell);

} // namespace Engine::Modelling
