#pragma once
#include "engine/math/Color.h"
#include "engine/math/Shapes.h"

#include <span>
#include <vector>

namespace Engine {

struct UiVertex {
    Vector2 position; ///< In the graphic's own space.
    Vector2 uv;
    Vector2 boxUv; ///< The second UV set: 0 to 1 across the graphic's rectangle.
    Color color;
};

/// The shape of a graphic: a list of quads, each given as top left, top right, bottom right, bottom left.
class UiMesh {
public:
    static constexpr size_t QuadSize = 4;

    std::span<UiVertex> Vertices() { return _vertices; }
    std::span<const UiVertex> Vertices() const { return _vertices; }
    bool Empty() const { return _vertices.empty(); }
    void Clear() { _vertices.clear(); }

    void AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color color);
    void Append(const UiMesh& other);

    /// Keeps what lies on the side of the line through `point` that `normal` points to.
    void Cut(Vector2 point, Vector2 normal);
    /// Keeps a slice of pie that opens from the direction `start` (degrees clockwise from up) through `sweep` degrees
    /// clockwise.
    void CutToWedge(Vector2 center, float start, float sweep);

private:
    std::vector<UiVertex> _vertices;
};

} // namespace Engine
