/*
 * Turns each collider's dimensions and its object's scale into a ColliderShape. Round kinds work
 * the scale into radius and reach here; the others pass on corners and triangles with a stretch
 * that whoever reads them applies. The spans own nothing, so the box and the cylinder point into
 * function statics, and the convex collider into its own vectors.
 */
#include "engine/physics/Colliders.h"

#include "base/Fields.h"
#include "engine/physics/Hull.h"

namespace Engine {

DESCRIBE(SphereCollider, FIELDS(_radius))
DESCRIBE(CapsuleCollider, FIELDS(_radius, _height, _axis))
DESCRIBE(SizedCollider, FIELDS(_size))
DESCRIBE(BoxCollider, void())
DESCRIBE(CylinderCollider, void())
DESCRIBE(ConvexCollider, FIELDS(_points))

namespace {

/// A convex shape that fills the cube of size 1.
class UnitShape {
public:
    // The corners are declared before the indices, so they are in place when HullTriangles reads
    // them.
    explicit UnitShape(std::vector<Vector3> corners)
        : _corners(std::move(corners)), _indices(HullTriangles(_corners)) {}

    ColliderShape Stretched(ColliderShape::Kind kind, Vector3 stretch) const {
        return {.kind = kind, .corners = _corners, .indices = _indices, .stretch = stretch};
    }

private:
    std::vector<Vector3> _corners;
    std::vector<int> _indices;
};

// Each outline point becomes two corners, at y -0.5 and 0.5, so the cylinder's 16 points make 32.
std::vector<Vector3> Prism(const std::vector<Vector2>& outline) {
    std::vector<Vector3> corners;
    for (const Vector2 point : outline)
        for (const float y : {-0.5f, 0.5f}) corners.push_back({point.x, y, point.y});
    return corners;
}

std::vector<Vector2> Circle() {
    constexpr int Sides = 16;
    std::vector<Vector2> outline;
    for (int side = 0; side < Sides; ++side) {
        const float angle = 2 * Math::Pi * side / Sides;
        outline.push_back({std::cos(angle) / 2, std::sin(angle) / 2});
    }
    return outline;
}

} // namespace

ColliderShape SphereCollider::ShapeAt(Vector3 scale) const {
    // A mirrored object has negative scales, which must not shrink the radius.
    scale = scale.Abs();
    return {.radius = std::abs(_radius) * std::max({scale.x, scale.y, scale.z})};
}

ColliderShape CapsuleCollider::ShapeAt(Vector3 scale) const {
    scale = scale.Abs();
    const int axis = static_cast<int>(_axis);
    // The two axes across wrap around: for Y, which is 1, they are 2 and 0.
    ColliderShape shape{.radius = std::abs(_radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3])};
    // Height 2 and radius 0.5 at scale 1 give a reach of 0.5; a height below twice the radius
    // gives 0, a sphere.
    shape.reach[axis] = std::max(0.f, _height * scale[axis] / 2 - shape.radius);
    return shape;
}

ColliderShape BoxCollider::ShapeAt(Vector3 scale) const {
    static const UnitShape box(Prism({{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}}));
    return box.Stretched(ColliderShape::Kind::Box, Size() * scale);
}

ColliderShape CylinderCollider::ShapeAt(Vector3 scale) const {
    static const UnitShape cylinder(Prism(Circle()));
    return cylinder.Stretched(ColliderShape::Kind::Hull, Size() * scale);
}

void ConvexCollider::SetPoints(std::vector<Vector3> points) {
    _points = std::move(points);
    // The triangles index the old points, so they go before Reshape.
    _indices.clear();
    Reshape();
}

ColliderShape ConvexCollider::ShapeAt(Vector3 scale) const {
    if (_indices.empty()) _indices = HullTriangles(_points);
    return {.kind = ColliderShape::Kind::Hull, .corners = _points, .indices = _indices, .stretch = scale};
}

} // namespace Engine
