#pragma once
#include "engine/ui/UiMesh.h"

namespace Engine {

/// A box with rounded corners, in layout units.
struct BoxShape {
    Rect box;
    float radius = 0;
    float border = 0; ///< Above zero: only a frame this thick.
    float blur = 0;   ///< Above zero: the edge fades over this distance to either side.
};

/// Adds the box as at most nine quads, whose edges are smooth at `pixelsPerUnit`.
void AddBox(UiMesh& mesh, const BoxShape& shape, float pixelsPerUnit, Color color);

/// Adds a grid of three by three quads: the corners keep their size while the rest stretches.
void AddNineQuads(UiMesh& mesh, const std::array<Vector2, 4>& lines, const std::array<Vector2, 4>& uvs, Color color,
                  bool hollow = false);

} // namespace Engine
