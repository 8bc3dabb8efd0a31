#pragma once
#include "engine/physics/bullet/Convert.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <optional>
#include <span>
#include <vector>

namespace Engine::Bullet {

struct Segment {
    btVector3 from;
    btVector3 to;
};

struct Triangle {
    btVector3 a, b, c;
    /// Points out of the solid; zero when the triangle has no area.
    btVector3 normal;

    btScalar HeightOf(const btVector3& point) const { return normal.dot(point - a); }
};

struct Beam {
    btVector3 origin;
    btVector3 direction; ///< Of length 1.
    btScalar length;
};

struct SurfaceHit {
    btScalar distance;
    btVector3 normal;
};

/// The move that takes one solid out of another.
struct Push {
    btVector3 direction;
    btScalar distance;
};

/// A collider's shape in world space: a segment with a radius (sphere, capsule) or triangles (box, hull, mesh).
/// Queries are answered in closed form, because the solver's iterative tests give normals that wobble on large boxes,
/// which a player sliding along a wall would feel.
class Solid {
public:
    void SetRound(const Segment& core, btScalar radius);
    /// Three indices a triangle, clockwise seen from outside. A concave solid is a shell with no inside.
    void SetFaceted(std::span<const Vector3> corners, std::span<const int> indices, const btTransform& toWorld,
                    bool convex);

    bool IsRound() const { return _round; }
    const btDbvtVolume& Box() const { return _box; }
    /// The radius of a sphere about the centre of the box that is sure to fit inside.
    btScalar InnerRadius() const;
    std::span<const Triangle> Triangles() const { return _triangles; }

    /// A beam that starts inside the solid misses it.
    std::optional<SurfaceHit> Cast(const Beam& beam) const;
    /// A point inside the solid is its own closest point.
    btVector3 ClosestPoint(const btVector3& point) const;
    bool Touches(const Segment& core, btScalar radius) const { return PushOut(core, radius).has_value(); }
    bool Touches(const Solid& other) const;
    /// How this solid, which must be round, gets out of `obstacle`.
    std::optional<Push> WayOutOf(const Solid& obstacle) const;

private:
    std::optional<Push> PushOut(const Segment& core, btScalar radius) const;
    std::optional<Push> PushOutOfRound(const Segment& core, btScalar radius) const;
    std::optional<Push> PushOutOfConvex(const Segment& core, btScalar radius) const;
    std::optional<Push> PushOutOfShell(const Segment& core, btScalar radius) const;
    std::optional<SurfaceHit> CastAtRound(const Beam& beam) const;
    std::optional<SurfaceHit> CastAtShell(const Beam& beam) const;
    bool EdgeTouches(const Solid& other) const;

    bool _round = true;
    bool _convex = true;
    Segment _core{{0, 0, 0}, {0, 0, 0}};
    btScalar _radius = 0;
    std::vector<Triangle> _triangles;
    btDbvt _shellTree;
    btDbvtVolume _box = btDbvtVolume::FromCR({0, 0, 0}, 0);
};

btDbvtVolume BoxAround(const Segment& core, btScalar radius);

} // namespace Engine::Bullet
