/*
 * Answers ray, overlap and push-out queries about colliders. Rays and spheres walk the world's
 * trees, narrowed by layer and trigger, test a collider's box, and only then its solid shape.
 * Bullet's types stay inside; results are converted on the way out. Where distance does not settle
 * the order, the colliders' serials do, so that equal scenes give equal answers.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/bullet/PhysicsWorld.h"
#include "engine/physics/bullet/TreeWalk.h"

#include <algorithm>

namespace Engine::Physics {
namespace {

using namespace Bullet;

LeafFilter FilterOf(LayerMask layers, Triggers triggers) {
    return {layers, triggers == Triggers::Hit};
}

// Empty when the ray can hit nothing. The direction comes out at length 1, so distances along the
// beam are in metres.
std::optional<Beam> BeamOf(Vector3 origin, Vector3 direction, float length) {
    direction = direction.Normalized();
    // Written as a negation so that a length that is not a number fails as well.
    if (direction == Vector3::Zero || !direction.IsFinite() || !origin.IsFinite() || !(length > 0)) return std::nullopt;
    // An infinite length times a zero component of the direction would not be a number, so the
    // length is capped.
    return Beam{ToBullet(origin), ToBullet(direction), std::min(length, BT_LARGE_FLOAT)};
}

RayHit HitOn(const Proxy& proxy, const Beam& beam, const SurfaceHit& hit) {
    Collider& collider = proxy.GetCollider();
    return {collider, collider.Owner(), FromBullet(beam.origin + beam.direction * hit.distance), FromBullet(hit.normal),
            hit.distance};
}

// The sphere is a segment whose two ends are both its centre, with a radius, which is a form that
// the solids can test. A radius of 0 asks about a single point.
template <class Visit> void ForOverlapping(Vector3 center, float radius, LeafFilter filter, const Visit& visit) {
    if (!center.IsFinite() || !(radius >= 0)) return;
    const Segment point{ToBullet(center), ToBullet(center)};
    const btDbvtVolume box = BoxAround(point, radius);
    ForLeavesIn(PhysicsWorld::Get().Tree(filter.layers), box, filter, [&](Proxy& proxy) {
        // The box test goes first, so that the shape's is run only where the boxes meet.
        if (Intersect(proxy.Box(), box) && proxy.GetSolid().Touches(point, radius)) visit(proxy.GetCollider());
    });
}

/// The tree's own order depends on its history, which differs between a server and its clients.
void SortByAge(std::span<Ref<Collider>> colliders) {
    std::ranges::sort(colliders, {}, [](Ref<Collider> collider) { return ProxyOf(*collider).Serial(); });
}

/// Of two faces at one distance, as where two floor tiles meet, the older collider's, so that the answer does not
/// depend on the order in which the trees are walked.
bool IsNearer(const SurfaceHit& hit, const Proxy& proxy, const SurfaceHit& other, const Proxy& otherProxy) {
    // Hits at 3 and 5 metres are settled by distance; two at 3 metres with serials 4 and 9 go to
    // serial 4.
    if (hit.distance != other.distance) return hit.distance < other.distance;
    return proxy.Serial() < otherProxy.Serial();
}

} // namespace

std::optional<RayHit> CastRay(Vector3 origin, Vector3 direction, float length, LayerMask layers, Triggers triggers) {
    std::optional<Beam> beam = BeamOf(origin, direction, length);
    if (!beam) return std::nullopt;

    const Proxy* nearest = nullptr;
    SurfaceHit nearestHit{0, {0, 0, 0}};
    // Computed once, since only the beam's length changes during the walk.
    const btVector3 inverse = InverseOf(beam->direction);
    ForLeavesAlong(PhysicsWorld::Get().Tree(layers), *beam, FilterOf(layers, triggers), [&](Proxy& proxy) {
        if (!Crosses(proxy.Box(), *beam, inverse)) return;
        if (const std::optional<SurfaceHit> hit = proxy.GetSolid().Cast(*beam)) {
            if (nearest && !IsNearer(*hit, proxy, nearestHit, *nearest)) return;
            nearest = &proxy;
            nearestHit = *hit;
            // Later colliders are tested against the shortened beam, so those farther away drop
            // out early. The hit point is unaffected, as it is computed from origin and direction.
            beam->length = hit->distance;
        }
    });
    if (!nearest) return std::nullopt;
    return HitOn(*nearest, *beam, nearestHit);
}

std::vector<RayHit> CastRayThrough(Vector3 origin, Vector3 direction, float length, LayerMask layers,
                                   Triggers triggers) {
    std::vector<RayHit> hits;
    const std::optional<Beam> beam = BeamOf(origin, direction, length);
    if (!beam) return hits;

    const btVector3 inverse = InverseOf(beam->direction);
    ForLeavesAlong(PhysicsWorld::Get().Tree(layers), *beam, FilterOf(layers, triggers), [&](Proxy& proxy) {
        if (!Crosses(proxy.Box(), *beam, inverse)) return;
        // The beam keeps its full length here, because colliders behind the first hit count too.
        if (const std::optional<SurfaceHit> hit = proxy.GetSolid().Cast(*beam))
            hits.push_back(HitOn(proxy, *beam, *hit));
    });
    // Pairs compare by distance first and by serial on a tie.
    std::ranges::sort(hits, {},
                      [](const RayHit& hit) { return std::pair(hit.distance, ProxyOf(*hit.collider).Serial()); });
    return hits;
}

std::vector<Ref<Collider>> Overlapping(Vector3 center, float radius, LayerMask layers, Triggers triggers) {
    std::vector<Ref<Collider>> found;
    ForOverlapping(center, radius, FilterOf(layers, triggers), [&](Collider& collider) { found.push_back(collider); });
    SortByAge(found);
    return found;
}

std::span<Ref<Collider>> Overlapping(std::span<Ref<Collider>> buffer, Vector3 center, float radius, LayerMask layers,
                                     Triggers triggers) {
    size_t count = 0;
    ForOverlapping(center, radius, FilterOf(layers, triggers), [&](Collider& collider) {
        // Once the buffer is full, further colliders are passed over. The sort comes later, so it
        // orders those that were kept but does not choose them.
        if (count < buffer.size()) buffer[count++] = collider;
    });
    SortByAge(buffer.first(count));
    return buffer.first(count);
}

std::optional<Separation> Penetration(const Collider& body, const Collider& obstacle) {
    const Solid& solid = ProxyOf(body).GetSolid();
    // Only `body` has to be round; the obstacle may be of any kind. This throws even when the two
    // are far apart.
    if (!solid.IsRound()) throw Error(ErrorKind::NotSupported, "Only a sphere or a capsule can be pushed out");
    const std::optional<Push> push = solid.WayOutOf(ProxyOf(obstacle).GetSolid());
    if (!push) return std::nullopt;
    return Separation{FromBullet(push->direction), push->distance};
}

Vector3 Gravity() {
    return PhysicsWorld::Get().GetRules().gravity;
}

} // namespace Engine::Physics
