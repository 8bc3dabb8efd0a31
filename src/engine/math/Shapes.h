#pragma once
#include "engine/math/Vector.h"

struct Matrix4;

/// An upright rectangle from its lower left corner. In content: `[x, y, width, height]`.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static constexpr Rect FromMinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    /// The upper and right edges are outside.
    constexpr bool Contains(Vector2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    bool Overlaps(Rect other) const;
    /// Of no size when they do not overlap.
    Rect Intersection(Rect other) const;
    constexpr bool operator==(const Rect&) const = default;
};

DECLARE_VALUE_CODEC(Rect);

struct Ray {
    Ray() = default;
    Ray(Vector3 origin, Vector3 direction) : origin(origin), direction(direction.Normalized()) {}

    Vector3 PointAt(float distance) const { return origin + direction * distance; }

    Vector3 origin, direction;
};

/// A box along the axes.
struct Bounds {
    DESCRIBED(Bounds)

    Vector3 center;
    /// Half the size.
    Vector3 extents;

    static constexpr Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) / 2, (max - min) / 2}; }
    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }
    constexpr Vector3 Size() const { return extents * 2; }

    /// The faces count as inside.
    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& other) const;
    Vector3 ClosestPoint(Vector3 point) const { return Vector3::Min(Vector3::Max(point, Min()), Max()); }
    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    /// The box around this one once it has been moved.
    Bounds Transformed(const Matrix4& matrix) const;
};

struct Plane {
    Vector3 normal = Vector3::Up;
    float distance = 0;

    static Plane Through(Vector3 point, Vector3 normal);
    /// Positive on the side that the normal points to.
    constexpr float SignedDistance(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
    /// The distance along the ray, when the plane lies ahead of it.
    std::optional<float> Intersect(const Ray& ray) const;
};
