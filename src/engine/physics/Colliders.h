/*
 * Holds the dimensions of the simple collider shapes and computes a ColliderShape from them on
 * request. The setters for sizes go through Resize, which reshapes only when a value really
 * changes, while new convex points always reshape. Nothing scaled is kept: ShapeAt is given the
 * scale at each call.
 */
#pragma once
#include "base/Enum.h"
#include "engine/physics/Collider.h"

namespace Engine {

/// Scaled by the largest of its object's scales.
class SphereCollider final : public Collider {
    ENGINE_COMPONENT(SphereCollider)

public:
    float Radius() const { return _radius; }
    void SetRadius(float radius) { Resize(_radius, radius); }
    ColliderShape ShapeAt(Vector3 scale) const override;

private:
    float _radius = 0.5f;
};

// The radius grows with the larger scale across the axis, the height with the scale along it.
class CapsuleCollider final : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)

public:
    // The values index a Vector3's components, so X, Y and Z must stay 0, 1 and 2.
    enum class Axis { X, Y, Z };

    float Radius() const { return _radius; }
    void SetRadius(float radius) { Resize(_radius, radius); }
    /// From tip to tip.
    float Height() const { return _height; }
    void SetHeight(float height) { Resize(_height, height); }
    void SetAxis(Axis axis) { Resize(_axis, axis); }
    ColliderShape ShapeAt(Vector3 scale) const override;

private:
    float _radius = 0.5f;
    float _height = 2;
    Axis _axis = Axis::Y;
};

ENUM_NAMES(CapsuleCollider::Axis, X, Y, Z)

/// A shape that fills a box of a given size.
class SizedCollider : public Collider {
    ENGINE_COMPONENT(SizedCollider)

public:
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size) { Resize(_size, size); }

private:
    // Whole edge lengths, not halves, since the unit shapes reach from -0.5 to 0.5.
    Vector3 _size = Vector3::One;
};

class BoxCollider final : public SizedCollider {
    ENGINE_COMPONENT(BoxCollider)

public:
    ColliderShape ShapeAt(Vector3 scale) const override;
};

/// Upright, with sixteen sides.
class CylinderCollider final : public SizedCollider {
    ENGINE_COMPONENT(CylinderCollider)

public:
    ColliderShape ShapeAt(Vector3 scale) const override;
};

/// The smallest convex shape around some points.
class ConvexCollider final : public Collider {
    ENGINE_COMPONENT(ConvexCollider)

public:
    void SetPoints(std::vector<Vector3> points);
    ColliderShape ShapeAt(Vector3 scale) const override;

private:
    std::vector<Vector3> _points;
    // Filled by the const ShapeAt on first use; empty means that they are still to be built.
    mutable std::vector<int> _indices;
};

} // namespace Engine
