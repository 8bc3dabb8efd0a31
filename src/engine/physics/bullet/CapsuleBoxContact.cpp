#include "engine/physics/bullet/CapsuleBoxContact.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <algorithm>
#include <array>
#include <optional>

namespace Engine::Bullet {
namespace {

/// Marks a `BoxHull` among the library's shapes.
constexpr int BoxHullMark = 0x426f78;
/// How far, relative to the box's size, a corner may lie from where a box would have it.
constexpr btScalar BoxTolerance = 1e-5f;

/// Where the eight corners are those of a box, its centre and axes.
std::optional<btTransform> BoxFrame(std::span<const btVector3> corners) {
    btVector3 centre(0, 0, 0);
    for (const btVector3& corner : corners) centre += corner;
    centre /= btScalar(corners.size());
    // The first corner's nearest neighbour lies along an edge; the nearest across it and the nearest along both lie
    // along the other two.
    std::array<btVector3, 7> edges;
    for (size_t i = 1; i < corners.size(); ++i) edges[i - 1] = corners[i] - corners[0];
    std::ranges::sort(edges, {}, &btVector3::length2);
    const btScalar size = (corners[0] - centre).length();
    if (!(edges[0].length() > BoxTolerance * size)) return std::nullopt;
    const btVector3 x = edges[0].normalized();
    const auto across = std::ranges::find_if(
        edges, [&](const btVector3& edge) { return btFabs(x.dot(edge.normalized())) < BoxTolerance; });
    if (across == edges.end()) return std::nullopt;
    const btVector3 y = (*across - x * x.dot(*across)).normalized(), z = x.cross(y);
    const auto upward = std::ranges::find_if(
        edges, [&](const btVector3& edge) { return btFabs(z.dot(edge.normalized())) > 1 - BoxTolerance; });
    if (upward == edges.end()) return std::nullopt;
    btTransform frame(btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z()), centre);
    const btVector3 half(edges[0].length() / 2, across->length() / 2, upward->length() / 2);
    for (const btVector3& corner : corners) {
        const btVector3 local = frame.invXform(corner);
        for (int axis = 0; axis < 3; ++axis)
            if (btFabs(btFabs(local[axis]) - half[axis]) > BoxTolerance * size) return std::nullopt;
    }
    return frame;
}

/// Cores nearer than this are left to the library's test, which finds a depth where they overlap.
constexpr btScalar CloseCores = 0.01f;

struct Nearest {
    btVector3 onSegment;
    btVector3 onBox;
    btScalar at;
};

btScalar Clamp(btScalar value, btScalar extent) {
    return btMax(-extent, btMin(value, extent));
}

/// The nearest points of a segment and a box about the origin with the given half extents. The squared distance along
/// the segment is convex and, between the places where the segment crosses a side's plane, a quadratic: the least of
/// each piece's minima is the answer.
Nearest NearestOf(const btVector3& from, const btVector3& to, const btVector3& extents) {
    const btVector3 along = to - from;
    std::array<btScalar, 8> cuts{0, 1};
    int count = 2;
    for (int axis = 0; axis < 3; ++axis) {
        if (along[axis] == 0) continue;
        for (const btScalar side : {-extents[axis], extents[axis]}) {
            const btScalar t = (side - from[axis]) / along[axis];
            if (t > 0 && t < 1) cuts[count++] = t;
        }
    }
    std::sort(cuts.begin(), cuts.begin() + count);

    btScalar best = 0;
    btScalar bestSquared = BT_LARGE_FLOAT;
    for (int piece = 0; piece + 1 < count; ++piece) {
        const btScalar start = cuts[piece], end = cuts[piece + 1];
        const btVector3 middle = from + along * ((start + end) / 2);
        // Along this piece each axis lies beyond the same side, or within, throughout.
        btScalar slope = 0, offset = 0;
        for (int axis = 0; axis < 3; ++axis) {
            const btScalar side = middle[axis] > extents[axis]    ? extents[axis]
                                  : middle[axis] < -extents[axis] ? -extents[axis]
                                                                  : middle[axis];
            if (side == middle[axis]) continue;
            slope += along[axis] * along[axis];
            offset += (from[axis] - side) * along[axis];
        }
        // Where the segment runs level with the box along the piece, its middle stands for the whole.
        const btScalar t = slope > 0 ? btMax(start, btMin(-offset / slope, end)) : (start + end) / 2;
        const btVector3 point = from + along * t;
        const btVector3 gap = point - btVector3(Clamp(point.x(), extents.x()), Clamp(point.y(), extents.y()),
                                                Clamp(point.z(), extents.z()));
        if (gap.length2() < bestSquared) {
            bestSquared = gap.length2();
            best = t;
        }
    }
    const btVector3 onSegment = from + along * best;
    return {onSegment,
            {Clamp(onSegment.x(), extents.x()), Clamp(onSegment.y(), extents.y()), Clamp(onSegment.z(), extents.z())},
            best};
}

/// A box as the closed form sees it: its core, and the margin that rounds it.
struct Box {
    btTransform pose;
    btVector3 halfExtents;
    btScalar margin;

    /// The nearest point of the core, in the box's frame.
    btVector3 Clamped(const btVector3& point) const {
        return {Clamp(point.x(), halfExtents.x()), Clamp(point.y(), halfExtents.y()),
                Clamp(point.z(), halfExtents.z())};
    }

    static std::optional<Box> Of(const btCollisionObjectWrapper& wrap) {
        const btCollisionShape& shape = *wrap.getCollisionShape();
        if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
            const auto& box = static_cast<const btBoxShape&>(shape);
            return Box{wrap.getWorldTransform(), box.getHalfExtentsWithoutMargin(), box.getMargin()};
        }
        if (const BoxHull* hull = BoxHull::Of(shape))
            return Box{wrap.getWorldTransform() * hull->frame, hull->halfExtents, hull->getMargin()};
        return std::nullopt;
    }
};

/// As the library's convex test does it, each pair keeps one contact manifold, made at its first test and refreshed
/// after each, and adds the nearest points when they lie within the margins and the breaking distance.
class Algorithm final : public btActivatingCollisionAlgorithm {
public:
    Algorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* capsule,
              const btCollisionObjectWrapper* box, btCollisionAlgorithmCreateFunc& library)
        : btActivatingCollisionAlgorithm(info, capsule, box),
          _library(library),
          _manifold(info.m_manifold),
          _ownsManifold(!info.m_manifold) {}

    ~Algorithm() override {
        if (_fallback) {
            _fallback->~btCollisionAlgorithm();
            m_dispatcher->freeCollisionAlgorithm(_fallback);
        }
        if (_ownsManifold && _manifold) m_dispatcher->releaseManifold(_manifold);
    }

    void processCollision(const btCollisionObjectWrapper* capsuleWrap, const btCollisionObjectWrapper* boxWrap,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override {
        if (!_manifold)
            _manifold = m_dispatcher->getNewManifold(capsuleWrap->getCollisionObject(), boxWrap->getCollisionObject());
        result->setPersistentManifold(_manifold);
        if (!Touch(capsuleWrap, boxWrap, *result))
            Fallback(capsuleWrap, boxWrap).processCollision(capsuleWrap, boxWrap, dispatchInfo, result);
        if (_ownsManifold) result->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (_ownsManifold && _manifold) manifolds.push_back(_manifold);
    }

private:
    /// False where the cores are too near for the closed form.
    bool Touch(const btCollisionObjectWrapper* capsuleWrap, const btCollisionObjectWrapper* boxWrap,
               btManifoldResult& result) const {
        const auto& capsule = *static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
        const Box box = *Box::Of(*boxWrap);
        const btTransform capsuleInBox = box.pose.inverseTimes(capsuleWrap->getWorldTransform());
        btVector3 tip(0, 0, 0);
        tip[capsule.getUpAxis()] = capsule.getHalfHeight();
        const btVector3 from = capsuleInBox(tip), to = capsuleInBox(-tip);
        const Nearest nearest = NearestOf(from, to, box.halfExtents);
        if (!((nearest.onSegment - nearest.onBox).length() > CloseCores)) return false;

        const btScalar margins = capsule.getMargin() + box.margin;
        const btScalar reach =
            margins + _manifold->getContactBreakingThreshold() + result.m_closestPointDistanceThreshold;
        AddPoint(nearest.onSegment, nearest.onBox, box, margins, reach, result);
        // The nearest point alone always lies at the lower end of a capsule that lies nearly level, where the library's
        // test, within its tolerance, lands anywhere along it: the other end, if it touches too, is the other support.
        const btVector3 otherEnd = nearest.at < 0.5f ? to : from;
        AddPoint(otherEnd, box.Clamped(otherEnd), box, margins, _manifold->getContactBreakingThreshold(), result);
        return true;
    }

    /// Adds the contact of a point of the core segment and its nearest point of the core box, within `reach`.
    static void AddPoint(const btVector3& onSegment, const btVector3& onBox, const Box& box, btScalar margins,
                         btScalar reach, btManifoldResult& result) {
        const btVector3 gap = onSegment - onBox;
        const btScalar coreDistance = gap.length();
        if (!(coreDistance > CloseCores)) return;
        const btScalar distance = coreDistance - margins;
        if (distance >= 0 && distance * distance >= reach * reach) return;
        const btVector3 normal = gap / coreDistance;
        result.addContactPoint(box.pose.getBasis() * normal, box.pose(onBox + normal * box.margin), distance);
    }

    /// The library's test, made on first need, writing to this pair's manifold.
    btCollisionAlgorithm& Fallback(const btCollisionObjectWrapper* capsuleWrap,
                                   const btCollisionObjectWrapper* boxWrap) {
        if (!_fallback) {
            btCollisionAlgorithmConstructionInfo info(m_dispatcher, -1);
            info.m_manifold = _manifold;
            _fallback = _library.CreateCollisionAlgorithm(info, capsuleWrap, boxWrap);
        }
        return *_fallback;
    }

    btCollisionAlgorithmCreateFunc& _library;
    btPersistentManifold* _manifold;
    /// Unless a manifold was handed in, shared with other pairs.
    bool _ownsManifold;
    btCollisionAlgorithm* _fallback = nullptr;
};

// The dispatcher's pool hands out blocks sized for the library's own algorithms, and does not check.
static_assert(sizeof(Algorithm) <= sizeof(btConvexConvexAlgorithm));

} // namespace

const BoxHull* BoxHull::Of(const btCollisionShape& shape) {
    return shape.getUserIndex() == BoxHullMark ? static_cast<const BoxHull*>(&shape) : nullptr;
}

std::unique_ptr<btConvexHullShape> MakeHull(std::span<const btVector3> corners, btScalar margin) {
    const std::optional<btTransform> frame = corners.size() == 8 ? BoxFrame(corners) : std::nullopt;
    auto hull = frame ? std::make_unique<BoxHull>() : std::make_unique<btConvexHullShape>();
    hull->setMargin(margin);
    for (const btVector3& corner : corners) hull->addPoint(corner, false);
    hull->recalcLocalAabb();
    if (frame) {
        auto& box = static_cast<BoxHull&>(*hull);
        box.setUserIndex(BoxHullMark);
        box.frame = *frame;
        box.halfExtents = {0, 0, 0};
        for (const btVector3& corner : corners) box.halfExtents.setMax(frame->invXform(corner).absolute());
    }
    return hull;
}

void CapsuleBoxContact::Register(btCollisionConfiguration& configuration, btCollisionDispatcher& dispatcher) {
    _libraryWithBox = configuration.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
    _libraryWithHull =
        configuration.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE);
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, this);
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE, this);
}

btCollisionAlgorithm* CapsuleBoxContact::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                                  const btCollisionObjectWrapper* capsule,
                                                                  const btCollisionObjectWrapper* box) {
    const bool isBox = box->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    btCollisionAlgorithmCreateFunc& library = isBox ? *_libraryWithBox : *_libraryWithHull;
    if (!Box::Of(*box)) return library.CreateCollisionAlgorithm(info, capsule, box);
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(Algorithm));
    return new (memory) Algorithm(info, capsule, box, library);
}

} // namespace Engine::Bullet
