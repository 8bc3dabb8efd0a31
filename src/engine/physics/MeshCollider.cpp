/*
 * Reads a mesh's triangles when a shape is first asked for and keeps them until another mesh is
 * set.
 */
#include "engine/physics/MeshCollider.h"

#include "base/Fields.h"
#include "engine/physics/Hull.h"
#include "engine/render/Mesh.h"

namespace Engine {

DESCRIBE(MeshCollider, FIELDS(_mesh, _convex))

void MeshCollider::SetMesh(Ref<Mesh> mesh) {
    _mesh = mesh;
    _corners.clear();
    _indices.clear();
    Reshape();
}

ColliderShape MeshCollider::ShapeAt(Vector3 scale) const {
    // Empty corners are the sign that the mesh is still to be read.
    if (_corners.empty() && _mesh) ReadMesh();
    const auto kind = _convex ? ColliderShape::Kind::Hull : ColliderShape::Kind::Shell;
    return {.kind = kind, .corners = _corners, .indices = _indices, .stretch = scale};
}

void MeshCollider::ReadMesh() const {
    MeshShape shape = _mesh->Shape();
    _corners = std::move(shape.corners);
    // The hull is built from the corners, so they are moved in first.
    _indices = _convex ? HullTriangles(_corners) : std::move(shape.indices);
}

} // namespace Engine
