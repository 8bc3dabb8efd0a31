#pragma once
#include "engine/render/Mesh.h"
#include "engine/ui/Graphic.h"

namespace Engine {

/// A mesh drawn flat inside a canvas, in the canvas's order: its x and y, in canvas units from the middle of the
/// rectangle, with its vertex colours times the graphic's colour. Its triangles are drawn in their own order.
class CanvasMesh final : public Graphic {
    ENGINE_COMPONENT(CanvasMesh)

public:
    /// Empty draws nothing.
    void SetMesh(const MeshData* mesh);
    void Clear() { SetMesh(nullptr); }

private:
    void Build(Layers& layers, const Rect& box, float pixelsPerUnit) override;

    std::vector<Vertex> _triangles;
    /// Canvas units for each unit of the mesh.
    float _unit = 1;
};

} // namespace Engine
