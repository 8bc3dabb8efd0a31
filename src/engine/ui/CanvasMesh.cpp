/*
 * Copies an indexed mesh into a flat list of triangle corners, then turns each three into a quad
 * of the body layer. Setting a mesh only stores and invalidates; Build reads the stored copy, so
 * the caller's mesh may go once SetMesh returns.
 */
#include "engine/ui/CanvasMesh.h"

#include "base/Fields.h"
#include "engine/ui/paint/Atlas.h"

namespace Engine {

DESCRIBE(CanvasMesh, FIELDS(_unit))

void CanvasMesh::SetMesh(const MeshData* mesh) {
    std::vector<Vertex> triangles;
    // Null leaves the list empty, which clears what was stored. A bad index throws before
    // `_triangles` is touched.
    if (mesh)
        for (const uint32_t index : mesh->indices) triangles.push_back(mesh->vertices.at(index));
    if (triangles.size() == _triangles.size() &&
        std::equal(triangles.begin(), triangles.end(), _triangles.begin(),
                   [](const Vertex& a, const Vertex& b) { return a.position == b.position && a.color == b.color; }))
        return;
    _triangles = std::move(triangles);
    Invalidate();
}

void CanvasMesh::Build(Layers& layers, const Rect& box, float) {
    std::vector<UiVertex> quad;
    const Color tint = GetColor();
    // Each triangle is a quad whose last corner repeats the third.
    for (std::size_t first = 0; first + 2 < _triangles.size(); first += 3) {
        UiMesh one;
        one.AddQuad({}, {}, {}, {}, tint);
        const std::span<UiVertex> corners = one.Vertices();
        for (int corner = 0; corner < 4; ++corner) {
            // With `first` 3 the corners read 3, 4, 5, 5, so the quad's second half has no area.
            const Vertex& vertex = _triangles[first + std::min(corner, 2)];
            corners[corner].position = box.Center() + Vector2(vertex.position.x, vertex.position.y) * _unit;
            corners[corner].boxUv = vertex.uv;
            // All corners share the white point, which lets the painter count a large quad as
            // plain.
            corners[corner].uv = Atlas::Shared().WhiteUv();
            const Color own = Color::Unpacked(vertex.color);
            corners[corner].color = {own.r * tint.r, own.g * tint.g, own.b * tint.b, own.a * tint.a};
        }
        layers.body.Append(one);
    }
}

} // namespace Engine
