/*
 * Answers beam casts, closest points, overlaps and pushes for one solid by direct geometry.
 * `SetRound` or `SetFaceted` must fill the solid first, and the queries then branch on `_round`
 * and `_convex`. A round solid is measured from its core segment, a convex one by clipping lines
 * against its face planes, and a shell by walking a tree whose leaves point into `_triangles`.
 * Overlaps and pushes both end in `PushOut`, which says how a round probe must move to get clear.
 * Heights are signed distances from a face's plane, positive on the side its normal points to.
 */
#include "engine/physics/bullet/Solid.h"

#include "engine/physics/bullet/TreeWalk.h"

#include <algorithm>

namespace Engine::Bullet {
namespace {

constexpr btScalar Tiny = 1e-6f;
// For comparing with `length2()`, which saves taking a root.
constexpr btScalar TinySquared = Tiny * Tiny;
/// Leaving one triangle of a mesh can lead into the next; a corner has three sides.
constexpr int ShellPasses = 4;

// Projects the point on the line and clamps to the ends. A sphere's core has no length, so that
// case returns before the division by it.
btVector3 ClosestOn(const Segment& segment, const btVector3& point) {
    const btVector3 along = segment.to - segment.from;
    if (along.length2() < TinySquared) return segment.from;
    return segment.from + along * btClamped(along.dot(point - segment.from) / along.length2(), 0.f, 1.f);
}

/// The shortest vector from `other` to `segment`.
btVector3 Gap(const Segment& segment, const Segment& other) {
    const btVector3 along = segment.to - segment.from;
    const btVector3 otherAlong = other.to - other.from;
    const btVector3 across = along.cross(otherAlong);
    btScalar fraction = 0;
    // Where along `segment` the two endless lines come closest. Parallel lines have no such place
    // and keep 0. For (0,0,0)-(4,0,0) and (3,-1,2)-(3,1,2) it is 48 / 64 = 0.75, so x = 3.
    if (across.length2() > TinySquared)
        fraction = btClamped((other.from - segment.from).cross(otherAlong).dot(across) / across.length2(), 0.f, 1.f);
    // Clamping to one segment can move the closest point on the other, so the points are projected
    // back and forth until both lie within their ends.
    const btVector3 onOther = ClosestOn(other, segment.from + along * fraction);
    const btVector3 onSegment = ClosestOn(segment, onOther);
    return onSegment - ClosestOn(other, onSegment);
}

std::array<Segment, 3> EdgesOf(const Triangle& triangle) {
    return {{{triangle.a, triangle.b}, {triangle.b, triangle.c}, {triangle.c, triangle.a}}};
}

// Whether the point, moved along the normal, would land in the triangle; its height plays no part.
// It relies on the corners running round the normal in the order that `SetFaceted` made it from.
// The tolerance lets a point on a shared edge count for both neighbours, so that a beam does not
// slip between them.
bool LiesOver(const Triangle& triangle, const btVector3& point) {
    return std::ranges::all_of(EdgesOf(triangle), [&](const Segment& edge) {
        return (edge.to - edge.from).cross(point - edge.from).dot(triangle.normal) >= -Tiny;
    });
}

void KeepShorter(btVector3& shortest, const btVector3& gap) {
    if (gap.length2() < shortest.length2()) shortest = gap;
}

// Longer than any real gap, as a start for `KeepShorter`. If nothing replaces it, `PushAcross`
// finds it beyond the radius and gives no push.
btVector3 EndlessGap() {
    return {BT_LARGE_FLOAT, 0, 0};
}

/// The shortest vector from the triangle to a segment that does not cross it.
btVector3 Gap(const Segment& segment, const Triangle& triangle) {
    btVector3 shortest = EndlessGap();
    // Without a crossing, the shortest way is either from an end straight to the face or between
    // the segment and an edge. The height keeps its sign, so an end behind the face gets a vector
    // pointing backwards.
    for (const btVector3& end : {segment.from, segment.to})
        if (LiesOver(triangle, end)) KeepShorter(shortest, triangle.normal * triangle.HeightOf(end));
    for (const Segment& edge : EdgesOf(triangle)) KeepShorter(shortest, Gap(segment, edge));
    return shortest;
}

// Height changes evenly along a segment, so the lowest is at an end.
btScalar LowestHeight(const Triangle& triangle, const Segment& segment) {
    return btMin(triangle.HeightOf(segment.from), triangle.HeightOf(segment.to));
}

bool Crosses(const Segment& segment, const Triangle& triangle) {
    const btScalar from = triangle.HeightOf(segment.from);
    const btScalar to = triangle.HeightOf(segment.to);
    // The signs differ, so the divisor is not zero. Heights of 3 and -1 give 3 / 4 of the way.
    return (from < 0) != (to < 0) && LiesOver(triangle, segment.from.lerp(segment.to, from / (from - to)));
}

/// The stretch of a line that lies inside a convex solid, in multiples of the line's direction.
struct Stretch {
    // Begins as the endless line, which the faces can only shorten.
    btScalar enter = -BT_LARGE_FLOAT;
    btScalar leave = BT_LARGE_FLOAT;
    btVector3 enterNormal{0, 0, 0};
};

// Cuts the line at each face's plane: falling towards a face it enters there, climbing away it
// leaves. From x = -5 along +x, a box from -1 to 1 gives enter 4 and leave 6. A zero `direction`
// turns this into a test of whether `origin` is inside.
std::optional<Stretch> Clip(std::span<const Triangle> faces, const btVector3& origin, const btVector3& direction) {
    Stretch inside;
    for (const Triangle& face : faces) {
        const btScalar height = face.HeightOf(origin);
        const btScalar climb = face.normal.dot(direction);
        if (btFabs(climb) < TinySquared) {
            if (height > 0) return std::nullopt;
        } else if (climb > 0) {
            inside.leave = btMin(inside.leave, -height / climb);
        } else if (-height / climb > inside.enter) {
            inside.enter = -height / climb;
            inside.enterNormal = face.normal;
        }
    }
    if (inside.enter > inside.leave) return std::nullopt;
    return inside;
}

/// Where a point moving from `offset` along `direction` first comes within `radius` of zero.
std::optional<btScalar> FirstWithin(const btVector3& offset, const btVector3& direction, btScalar radius) {
    const btScalar speedSquared = direction.length2();
    if (speedSquared < TinySquared) return std::nullopt;
    // The closest approach, from which the root below steps back to the radius. Offset (-5,3,0),
    // direction (1,0,0) and radius 5 give 5 - sqrt(25 - 9) = 1. The direction may have any length,
    // and a start already within the radius gives 0.
    const btScalar nearest = -offset.dot(direction) / speedSquared;
    const btScalar depthSquared = radius * radius - (offset + direction * nearest).length2();
    if (depthSquared < 0 || nearest < 0) return std::nullopt;
    return btMax(0.f, nearest - btSqrt(depthSquared / speedSquared));
}

// `gap` leads from the obstacle to the probe. At 0.3 long with a radius of 0.5 it gives a push of
// 0.2. A gap too short to have a direction uses `whenTouching`; one exactly as long as the radius
// still counts, with a push of 0.
std::optional<Push> PushAcross(const btVector3& gap, btScalar radius, const btVector3& whenTouching) {
    const btScalar distance = gap.length();
    if (distance > radius) return std::nullopt;
    return Push{distance > Tiny ? gap / distance : whenTouching, radius - distance};
}

} // namespace

btDbvtVolume BoxAround(const Segment& core, btScalar radius) {
    const btVector3 ends[] = {core.from, core.to};
    btDbvtVolume box = btDbvtVolume::FromPoints(ends, 2);
    box.Expand({radius, radius, radius});
    return box;
}

void Solid::SetRound(const Segment& core, btScalar radius) {
    // `WayOutOf` reads `_convex` of round obstacles too, and so needs only one pass for them.
    _round = _convex = true;
    _core = core;
    _radius = radius;
    _box = BoxAround(core, radius);
}

void Solid::SetFaceted(std::span<const Vector3> corners, std::span<const int> indices, const btTransform& toWorld,
                       bool convex) {
    _round = false;
    _convex = convex;
    _triangles.clear();
    // The tree's leaves hold pointers into this list, so it must not reallocate while it is
    // filled. Skipped triangles only make it shorter than reserved.
    _triangles.reserve(indices.size() / 3);
    if (_shellTree.m_root) _shellTree.clear();
    _box = btDbvtVolume::FromCR(toWorld.getOrigin(), 0);

    // Each corner is shared by several triangles, and a moved hit box is rebuilt whenever a query reaches it.
    thread_local std::vector<btVector3> inWorld;
    inWorld.clear();
    for (const Vector3 point : corners) inWorld.push_back(toWorld(ToBullet(point)));
    const auto corner = [&](size_t i) { return inWorld[indices[i]]; };
    const bool mirrored = toWorld.getBasis().determinant() < 0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        btVector3 points[] = {corner(i), corner(i + 1), corner(i + 2)};
        // A mirroring scale reverses the winding, which would turn the normals inwards.
        if (mirrored) std::swap(points[1], points[2]);
        const btVector3 normal = (points[1] - points[0]).cross(points[2] - points[0]);
        // The cross product is twice the area long; one of almost no length cannot be normalized.
        if (normal.length2() < TinySquared * TinySquared) continue;

        const btDbvtVolume box = btDbvtVolume::FromPoints(points, 3);
        // The first triangle replaces the starting point at the origin, which need not lie within
        // the shape.
        if (_triangles.empty()) _box = box;
        Merge(_box, box, _box);
        _triangles.push_back({points[0], points[1], points[2], normal.normalized()});
        if (!convex) _shellTree.insert(box, &_triangles.back());
    }
    // Scaled to nothing, there are no faces left to enclose anything.
    if (_triangles.empty()) _convex = false;
    // A convex solid that lost its faces is now queried as a shell with an empty tree, so casts
    // and pushes find nothing.
    if (!convex) _shellTree.optimizeTopDown();
}

btScalar Solid::InnerRadius() const {
    if (_round) return _radius;
    if (!_convex) return 0;
    btScalar radius = BT_LARGE_FLOAT;
    // The depth of the box's centre below the nearest face plane. It is negative if the centre
    // lies outside, hence the clamp to 0.
    for (const Triangle& face : _triangles) radius = btMin(radius, -face.HeightOf(_box.Center()));
    return btMax(radius, 0.f);
}

std::optional<SurfaceHit> Solid::Cast(const Beam& beam) const {
    if (_round) return CastAtRound(beam);
    if (!_convex) return CastAtShell(beam);
    const std::optional<Stretch> inside = Clip(_triangles, beam.origin, beam.direction);
    // A negative `enter` means that the beam starts inside or that the solid is behind it.
    if (!inside || inside->enter < 0 || inside->enter > beam.length) return std::nullopt;
    return SurfaceHit{inside->enter, inside->enterNormal};
}

std::optional<SurfaceHit> Solid::CastAtRound(const Beam& beam) const {
    if (_radius <= 0 || beam.origin.distance(ClosestOn(_core, beam.origin)) < _radius) return std::nullopt;

    btScalar nearest = BT_LARGE_FLOAT;
    // A capsule is two spheres and a tube: the spheres come first, and are all there is when the
    // core has no length.
    for (const btVector3& end : {_core.from, _core.to})
        nearest = btMin(nearest, FirstWithin(beam.origin - end, beam.direction, _radius).value_or(BT_LARGE_FLOAT));

    const btScalar length = _core.from.distance(_core.to);
    if (length > Tiny) {
        const btVector3 axis = (_core.to - _core.from) / length;
        // Without its part along the axis, the tube is a circle about zero. A hit beyond either
        // end of the core is dropped, as there the spheres decide.
        const auto flattened = [&](const btVector3& vector) { return vector - axis * axis.dot(vector); };
        const btVector3 offset = beam.origin - _core.from;
        if (const auto side = FirstWithin(flattened(offset), flattened(beam.direction), _radius)) {
            const btScalar height = axis.dot(offset + beam.direction * *side);
            if (height >= 0 && height <= length) nearest = btMin(nearest, *side);
        }
    }
    if (nearest == BT_LARGE_FLOAT || nearest > beam.length) return std::nullopt;
    const btVector3 point = beam.origin + beam.direction * nearest;
    return SurfaceHit{nearest, (point - ClosestOn(_core, point)).safeNormalize()};
}

std::optional<SurfaceHit> Solid::CastAtShell(const Beam& beam) const {
    std::optional<SurfaceHit> nearest;
    Beam rest = beam;
    ForLeavesAlong(_shellTree, rest, [&](const void* leaf) {
        const auto& triangle = *static_cast<const Triangle*>(leaf);
        const btScalar descent = -triangle.normal.dot(beam.direction);
        // Only fronts are hit; a beam passes through a triangle from behind.
        if (descent < Tiny) return;
        const btScalar distance = triangle.HeightOf(beam.origin) / descent;
        if (distance < 0 || distance > rest.length || !LiesOver(triangle, beam.origin + beam.direction * distance))
            return;
        // Later triangles must now be at least as near, whatever order the tree gives them in.
        rest.length = distance;
        nearest = SurfaceHit{distance, triangle.normal};
    });
    return nearest;
}

btVector3 Solid::ClosestPoint(const btVector3& point) const {
    if (_round) {
        const btVector3 centre = ClosestOn(_core, point);
        const btScalar distance = point.distance(centre);
        // A point on the core returns here as itself, before the division by its distance.
        return distance <= _radius ? point : centre.lerp(point, _radius / distance);
    }
    if (_triangles.empty()) return _box.Center();
    // A shell has no inside, so its points go on to the nearest triangle.
    if (_convex && Clip(_triangles, point, {0, 0, 0})) return point;
    btVector3 shortest = EndlessGap();
    for (const Triangle& triangle : _triangles) KeepShorter(shortest, Gap({point, point}, triangle));
    return point - shortest;
}

bool Solid::Touches(const Solid& other) const {
    if (_round) return other.Touches(_core, _radius);
    if (other._round) return Touches(other._core, other._radius);
    // Both ways are needed: when a thin pole pierces a wide plate, only the pole's edges meet the
    // other solid.
    return EdgeTouches(other) || other.EdgeTouches(*this);
}

bool Solid::EdgeTouches(const Solid& other) const {
    for (const Triangle& triangle : _triangles)
        for (const Segment& edge : EdgesOf(triangle))
            if (other.Touches(edge, 0)) return true;
    return false;
}

std::optional<Push> Solid::WayOutOf(const Solid& obstacle) const {
    btVector3 moved(0, 0, 0);
    for (int pass = 0; pass < (obstacle._convex ? 1 : ShellPasses); ++pass) {
        const std::optional<Push> push = obstacle.PushOut({_core.from + moved, _core.to + moved}, _radius);
        if (!push || push->distance < Tiny) break;
        // Out of a corner, 0.3 up and then 0.4 sideways add up to one push of 0.5 along (0.8,
        // 0.6).
        moved += push->direction * push->distance;
    }
    const btScalar distance = moved.length();
    if (distance < Tiny) return std::nullopt;
    return Push{moved / distance, distance};
}

std::optional<Push> Solid::PushOut(const Segment& core, btScalar radius) const {
    if (!Intersect(_box, BoxAround(core, radius))) return std::nullopt;
    if (_round) return PushOutOfRound(core, radius);
    return _convex ? PushOutOfConvex(core, radius) : PushOutOfShell(core, radius);
}

std::optional<Push> Solid::PushOutOfRound(const Segment& core, btScalar radius) const {
    // Two upright bodies on the same spot part sideways.
    return PushAcross(Gap(core, _core), radius + _radius, {1, 0, 0});
}

std::optional<Push> Solid::PushOutOfConvex(const Segment& core, btScalar radius) const {
    Push throughFace{{0, 1, 0}, BT_LARGE_FLOAT};
    for (const Triangle& face : _triangles) {
        // How far along the normal the whole probe must go to clear this face. If it is negative,
        // the face's plane already parts the two.
        const btScalar depth = radius - LowestHeight(face, core);
        if (depth < 0) return std::nullopt;
        if (depth < throughFace.distance) throughFace = {face.normal, depth};
    }
    const std::optional<Stretch> inside = Clip(_triangles, core.from, core.to - core.from);
    // The direction is the whole core, so 0 to 1 spans it. A core that reaches inside leaves
    // through the face with the least depth.
    if (inside && inside->enter <= 1 && inside->leave >= 0) return throughFace;

    btVector3 shortest = EndlessGap();
    for (const Triangle& face : _triangles)
        if (face.HeightOf(core.from) > 0 || face.HeightOf(core.to) > 0) KeepShorter(shortest, Gap(core, face));
    return PushAcross(shortest, radius, throughFace.direction);
}

std::optional<Push> Solid::PushOutOfShell(const Segment& core, btScalar radius) const {
    std::optional<Push> deepest;
    ForLeavesIn(_shellTree, BoxAround(core, radius), [&](const void* leaf) {
        const auto& triangle = *static_cast<const Triangle*>(leaf);
        // A core that crosses is taken wholly to the front. Otherwise it is pushed to the side it
        // is on, which may be the back.
        const std::optional<Push> push = Crosses(core, triangle)
                                             ? Push{triangle.normal, radius - LowestHeight(triangle, core)}
                                             : PushAcross(Gap(core, triangle), radius, triangle.normal);
        if (push && (!deepest || push->distance > deepest->distance)) deepest = push;
    });
    return deepest;
}

} // namespace Engine::Bullet
