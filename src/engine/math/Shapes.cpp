/*
 * Clips, tests, grows and moves rectangles, boxes and planes, mostly through the componentwise
 * minima and maxima of their corners.
 */
#include "engine/math/Shapes.h"

#include "base/Fields.h"
#include "engine/math/Matrix4.h"

bool Rect::Overlaps(Rect other) const {
    const Rect common = Intersection(other);
    return common.width > 0 && common.height > 0;
}

Rect Rect::Intersection(Rect other) const {
    const Vector2 min = Vector2::Max(Min(), other.Min());
    // The upper corner is kept at or above `min`, so no size goes negative: x spans 0 to 2 and 5
    // to 6 give 5 to 5, width 0.
    return FromMinMax(min, Vector2::Max(min, Vector2::Min(Max(), other.Max())));
}

DESCRIBE(Bounds, FIELDS(center, extents))

bool Bounds::Contains(Vector3 point) const {
    return Intersects({point, {}});
}

bool Bounds::Intersects(const Bounds& other) const {
    for (int axis = 0; axis < 3; ++axis)
        if (!(Min()[axis] <= other.Max()[axis] && other.Min()[axis] <= Max()[axis])) return false;
    return true;
}

void Bounds::Encapsulate(Vector3 point) {
    Encapsulate(Bounds{point, {}});
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(Vector3::Min(Min(), other.Min()), Vector3::Max(Max(), other.Max()));
}

Bounds Bounds::Transformed(const Matrix4& matrix) const {
    Vector3 reach;
    // Absolute values give the furthest reach of any corner: a quarter turn about y swaps the x
    // and z extents.
    for (int axis = 0; axis < 3; ++axis) reach += matrix.columns[axis].Xyz().Abs() * extents[axis];
    return {matrix.TransformPoint(center), reach};
}

Plane Plane::Through(Vector3 point, Vector3 normal) {
    normal = normal.Normalized();
    return {normal, -Vector3::Dot(normal, point)};
}

std::optional<float> Plane::Intersect(const Ray& ray) const {
    const float along = -SignedDistance(ray.origin) / Vector3::Dot(normal, ray.direction);
    // A ray parallel to the plane divides by zero, and the infinity or NaN is turned away here.
    return std::isfinite(along) && along >= 0 ? std::optional(along) : std::nullopt;
}
