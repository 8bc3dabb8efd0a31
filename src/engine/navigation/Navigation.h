#pragma once
#include "engine/math/Vector.h"

#include <optional>
#include <vector>

namespace Engine {

struct NavigationPath {
    /// From the start to the end, both moved onto the mesh; empty when there is no path.
    std::vector<Vector3> corners;
    /// False when the destination cannot be reached and the path ends as near to it as it can.
    bool complete = false;
};

/// Questions to the mesh of the `NavigationSurface` that was enabled last.
namespace Navigation {

/// How far from the mesh a path's ends may lie, in metres.
inline constexpr float SnapDistance = 6;

/// False, with the corners cleared, when there is no mesh near either end.
bool FindPath(Vector3 from, Vector3 to, NavigationPath& path);

} // namespace Navigation
} // namespace Engine
