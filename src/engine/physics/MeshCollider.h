#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

class Mesh;

/// The triangles of a mesh: a shell that rays hit from the front only, for level geometry that never moves.
/// With `convex` it is the solid hull around them, and may move.
class MeshCollider final : public Collider {
    ENGINE_COMPONENT(MeshCollider)

public:
    void SetMesh(Ref<Mesh> mesh);
    ColliderShape ShapeAt(Vector3 scale) const override;

private:
    void ReadMesh() const;

    Ref<Mesh> _mesh;
    bool _convex = false;

    mutable std::vector<Vector3> _corners;
    mutable std::vector<int> _indices;
};

} // namespace Engine
