#include "engine/physics/bullet/Proxy.h"

#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/CapsuleBoxContact.h"

#include <btBulletCollisionCommon.h>

namespace Engine::Bullet {
namespace {

using Kind = ColliderShape::Kind;

/// A world scale read back through rotations is not exact.
constexpr float ScaleTolerance = 1e-3f;
constexpr btScalar HullMargin = 0.005f;
constexpr float SmallestSize = 0.005f;

/// Holds the triangles for as long as the shape that points at them.
struct OwnTriangles {
    btTriangleMesh triangles;

    explicit OwnTriangles(const ColliderShape& shape) {
        const auto corner = [&](size_t i) { return ToBullet(shape.corners[shape.indices[i]] * shape.stretch); };
        for (size_t i = 0; i + 2 < shape.indices.size(); i += 3)
            triangles.addTriangle(corner(i), corner(i + 1), corner(i + 2));
    }
};

class ShellShape final : private OwnTriangles, public btBvhTriangleMeshShape {
public:
    explicit ShellShape(const ColliderShape& shape) : OwnTriangles(shape), btBvhTriangleMeshShape(&triangles, true) {}
};

std::unique_ptr<btCollisionShape> RoundShape(const ColliderShape& shape) {
    const float radius = std::max(shape.radius, SmallestSize);
    if (shape.reach.x > 0) return std::make_unique<btCapsuleShapeX>(radius, 2 * shape.reach.x);
    if (shape.reach.y > 0) return std::make_unique<btCapsuleShape>(radius, 2 * shape.reach.y);
    if (shape.reach.z > 0) return std::make_unique<btCapsuleShapeZ>(radius, 2 * shape.reach.z);
    return std::make_unique<btSphereShape>(radius);
}

std::unique_ptr<btCollisionShape> HullShape(const ColliderShape& shape) {
    std::vector<btVector3> corners;
    corners.reserve(shape.corners.size());
    for (const Vector3 corner : shape.corners) corners.push_back(ToBullet(corner * shape.stretch));
    return MakeHull(corners, HullMargin);
}

std::unique_ptr<btCollisionShape> SolverShape(const ColliderShape& shape) {
    if (shape.kind == Kind::Round) return RoundShape(shape);
    if (shape.indices.empty()) return std::make_unique<btEmptyShape>();
    if (shape.kind == Kind::Shell) return std::make_unique<ShellShape>(shape);
    if (shape.kind == Kind::Hull) return HullShape(shape);
    return std::make_unique<btBoxShape>(ToBullet(Vector3::Max(shape.stretch.Abs() / 2, Vector3::One * SmallestSize)));
}

/// Takes a faceted shape's corners to the world.
btTransform FacetedPose(const ColliderShape& shape, btTransform pose) {
    // A box of no thickness would have no sides, and so no end.
    Vector3 stretch = shape.stretch;
    for (int axis = 0; axis < 3; ++axis)
        if (shape.kind == Kind::Box) stretch[axis] = std::max(std::abs(stretch[axis]), SmallestSize);
    pose.setBasis(pose.getBasis().scaled(ToBullet(stretch)));
    return pose;
}

} // namespace

void Proxy::Note(Change change) {
    _solidStale = _boxStale = _worldScaleStale = true;
    if (change != Change::Pose) {
        _layer = _collider.Layer();
        _trigger = _collider.IsTrigger();
    }
    if (change == Change::Shape) {
        ++_shapeVersion;
        _cornerBoxStale = true;
    }
    if (change == Change::Body) _bodyStale = true;
}

btTransform Proxy::Pose() const {
    return ToBullet(_object.TransformPoint(_collider.Center()), _object.Rotation());
}

Vector3 Proxy::WorldScale() {
    // A root's scale is read without its pose, which must be current for its next change to be heard.
    if (_worldScaleStale || _serial == 0) _worldScale = (_object.LocalToWorld(), _object.WorldScale());
    _worldScaleStale = false;
    return _worldScale;
}

Vector3 Proxy::NoteScale() {
    const Vector3 scale = WorldScale();
    if (Vector3::Distance(scale, _scale) > ScaleTolerance * scale.Length()) {
        _scale = scale;
        ++_shapeVersion;
    }
    return scale;
}

const Solid& Proxy::GetSolid() {
    // No hook tells a collider that is not enabled yet about its object's moves.
    if (!_solidStale && _serial != 0) return _solid;
    return MakeSolid(_collider.ShapeAt(NoteScale()));
}

const Solid& Proxy::MakeSolid(const ColliderShape& shape) {
    _solidStale = false;
    const btTransform pose = Pose();
    if (shape.kind == Kind::Round)
        _solid.SetRound({pose(ToBullet(-shape.reach)), pose(ToBullet(shape.reach))}, shape.radius);
    else
        _solid.SetFaceted(shape.corners, shape.indices, FacetedPose(shape, pose), shape.kind != Kind::Shell);
    return _solid;
}

const btDbvtVolume& Proxy::CornerBox(const ColliderShape& shape) {
    if (!std::exchange(_cornerBoxStale, false)) return _cornerBox;
    btVector3 low = ToBullet(shape.corners.front()), high = low;
    for (const Vector3 corner : shape.corners) {
        low.setMin(ToBullet(corner));
        high.setMax(ToBullet(corner));
    }
    return _cornerBox = btDbvtVolume::FromMM(low, high);
}

const btDbvtVolume& Proxy::Box() {
    if (!_boxStale && _serial != 0) return _box;
    _boxStale = false;
    if (!_solidStale && _serial != 0) return _box = _solid.Box();

    const ColliderShape shape = _collider.ShapeAt(WorldScale());
    if (shape.kind == Kind::Round || shape.corners.empty()) {
        // A round solid is quicker to make than a turned box; its shape is of the same scale.
        NoteScale();
        return _box = MakeSolid(shape).Box();
    }
    // Most faceted colliders that move are hit boxes, which few queries reach between two moves: their faces wait.
    // The turned box around the corners is enclosed in turn, which is tight for a box and quicker than each corner.
    const btDbvtVolume& corners = CornerBox(shape);
    const btTransform pose = FacetedPose(shape, Pose());
    return _box = btDbvtVolume::FromCE(pose(corners.Center()), pose.getBasis().absolute() * corners.Extents());
}

btDbvtVolume Proxy::SolidBox() {
    if (!_solidStale && _serial != 0) return _solid.Box();
    const ColliderShape shape = _collider.ShapeAt(WorldScale());
    // A box's sides are never too small to count, so its faces use every corner; the least and the greatest of the
    // corners are the faces' own unless a tie of zeros of either sign, or a corner that is not a number, could make
    // the order in which the faces were merged matter.
    if (shape.kind != Kind::Box || shape.indices.empty()) return GetSolid().Box();
    const btTransform toWorld = FacetedPose(shape, Pose());
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), high = -low;
    for (const Vector3 point : shape.corners) {
        const btVector3 corner = toWorld(ToBullet(point));
        if (!FromBullet(corner).IsFinite()) return GetSolid().Box();
        low.setMin(corner);
        high.setMax(corner);
    }
    for (int axis = 0; axis < 3; ++axis)
        if (low[axis] == 0 || high[axis] == 0) return GetSolid().Box();
    return btDbvtVolume::FromMM(low, high);
}

Ref<RigidBody> Proxy::Body() {
    const bool bodyDestroyed = !_body && _body.GetHandle() != Handle{};
    if (_bodyStale || bodyDestroyed || _serial == 0) _body = _collider.GetComponentInParents<RigidBody>();
    _bodyStale = false;
    return _body;
}

uint32_t Proxy::ShapeVersion() {
    NoteScale();
    return _shapeVersion;
}

std::unique_ptr<btCollisionShape> Proxy::MakeShape() {
    std::unique_ptr<btCollisionShape> shape = SolverShape(_collider.ShapeAt(WorldScale()));
    shape->setUserPointer(this);
    return shape;
}

} // namespace Engine::Bullet
