/*
 * Carries one RigidBody through a step of Bullet's world. BeforeStep takes it out of the world or
 * joins its solid parts into one compound, then copies pose, mass and motion in. After the world
 * has stepped, StopAtWalls pulls back a body that went too far, and AfterStep writes the result to
 * the object, so they must run in that order. Bullet places a body by its centre of mass and the
 * engine by its object's origin; `_centreOfMass` converts between them on the way in and out.
 */
#include "engine/physics/bullet/Body.h"

#include "engine/physics/bullet/PhysicsWorld.h"
#include "engine/physics/bullet/TreeWalk.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <bit>

namespace Engine::Bullet {
namespace {

using Frozen = RigidBody::Frozen;

/// Slower than these for two seconds, in metres and radians a second, a body falls asleep.
constexpr btScalar RestSpeed = 0.2f;
constexpr btScalar RestSpin = 0.8f;
/// Thin parts would otherwise turn so easily that chains of them jitter.
constexpr btScalar LeastInertia = 0.01f;
/// How far a collider may drift within its body before the body is put together again.
constexpr btScalar PartTolerance = 0.005f;
// The floor for the radius in StopAtWalls, which makes its shortest stand-off 0.01.
constexpr btScalar LeastRadius = 0.02f;

// The share of speed left after one step. With steps of 0.02 seconds, a drag of 0.5 keeps 0.99,
// and one of 60 would give -0.2 and turn the body round, hence the floor at 0.
btScalar Kept(float drag) {
    return btMax(0.f, 1 - drag * Time::PhysicsStepLength);
}

} // namespace

Body::Body(RigidBody& owner, btDiscreteDynamicsWorld& world) : _owner(owner), _world(world) {
    // Otherwise Bullet would give the body the world's gravity each time it is added, over the one
    // that CopyMassIn chose.
    _rigid.setFlags(BT_DISABLE_WORLD_GRAVITY);
    _rigid.setSleepingThresholds(RestSpeed, RestSpin);
}

Body::~Body() {
    Disassemble();
}

bool Body::TakeKinematicSwitch() {
    // True once for each switch, because asking also stores the present state.
    return std::exchange(_wasKinematic, _owner.IsKinematic()) != _owner.IsKinematic();
}

LayerMask Body::SolidLayers() const {
    LayerMask layers;
    for (const Part& part : _parts)
        if (!part.proxy->IsTrigger()) layers = layers | LayerMask::Of({part.proxy->Layer()});
    return layers;
}

void Body::AddPart(Proxy& proxy) {
    // The compound points at shapes that the parts own, so it is emptied before the parts change.
    // The next BeforeStep puts the body together again.
    Disassemble();
    _parts.push_back({&proxy, &proxy.GetCollider().GetObject() == &_owner.GetObject()});
}

void Body::RemovePart(Proxy& proxy) {
    Disassemble();
    std::erase_if(_parts, [&](const Part& part) { return part.proxy == &proxy; });
}

btTransform Body::ObjectPose() const {
    return ToBullet(_owner.GetObject().Position(), _owner.GetObject().Rotation());
}

bool Body::HasChanged(const Part& part) const {
    // The version recorded in Assemble is compared, for triggers as well as solids.
    if (part.shapeVersion != part.proxy->ShapeVersion()) return true;
    // A part on the body's own object moves with it and cannot drift.
    if (part.onBodyObject) return false;
    const btTransform drift = (ObjectPose() * part.pose).inverseTimes(part.proxy->Pose());
    // The w of a rotation is the cosine of half its angle, so 0.995 allows about 11.5 degrees. Its
    // sign is dropped because a quaternion and its negative are the same rotation.
    return drift.getOrigin().length() > PartTolerance || btFabs(drift.getRotation().w()) < 1 - PartTolerance;
}

void Body::Disassemble() {
    // Makes a second call harmless, as callers do not check first.
    if (!IsSimulated()) return;
    _world.removeRigidBody(&_rigid);
    while (_compound.getNumChildShapes() > 0) _compound.removeChildShapeByIndex(0);
}

void Body::Assemble() {
    btVector3 sum(0, 0, 0);
    btScalar solids = 0;
    for (Part& part : _parts) {
        const Collider& collider = part.proxy->GetCollider();
        part.shapeVersion = part.proxy->ShapeVersion();
        part.pose = ObjectPose().inverseTimes(part.proxy->Pose());
        // Triggers get no shape and so add nothing to the centre, the inertia or the collisions.
        part.shape = collider.IsTrigger() ? nullptr : part.proxy->MakeShape();
        if (!part.shape) continue;
        sum += part.pose.getOrigin();
        ++solids;
        _rigid.setFriction(collider.Friction());
        _rigid.setRestitution(collider.Bounce());
    }
    // The plain average of the solid parts' origins, whatever their sizes: parts at x 0 and 2 put
    // it at 1. Without solids it stays at the object's origin instead of dividing by zero.
    _centreOfMass = solids > 0 ? sum / solids : sum;
    for (const Part& part : _parts)
        if (part.shape)
            _compound.addChildShape(btTransform(part.pose.getBasis(), part.pose.getOrigin() - _centreOfMass),
                                    part.shape.get());
    _compound.recalculateLocalAabb();
    // For a mass of 1; CopyMassIn multiplies it by the real mass, so a new mass needs no new
    // assembly.
    _compound.calculateLocalInertia(1, _inertia);
    _inertia.setMax({LeastInertia, LeastInertia, LeastInertia});

    _rigid.setWorldTransform(ObjectPose());
    const LayerMask layers = SolidLayers();
    _world.addRigidBody(&_rigid, FilterBits(layers), FilterBits(PhysicsWorld::Get().Reach(layers)));
}

void Body::BeforeStep() {
    const bool wanted = IsMoving() || (!_owner.IsKinematic() && !_parts.empty());
    // Bullet must not be given a position that is not finite, so such a body sits out until its
    // position is finite again.
    if (!wanted || !_owner.Position().IsFinite()) return Disassemble();
    // A changed part is handled by taking the whole body apart, and the next line builds it
    // afresh.
    if (IsSimulated() && std::ranges::any_of(_parts, [&](const Part& part) { return HasChanged(part); })) Disassemble();
    if (!IsSimulated()) Assemble();
    CopyMotionIn();
}

void Body::CopyMotionIn() {
    const Frozen frozen = _owner._frozen;
    // These are 1 or 0 and serve as factors, so a frozen body loses its speed or spin as well as
    // its freedom to move.
    const btScalar moves = frozen == Frozen::Nothing || frozen == Frozen::Rotation;
    const btScalar turns = frozen == Frozen::Nothing || frozen == Frozen::Position;
    CopyMassIn(moves, turns);
    _rigid.setLinearVelocity(ToBullet(_owner._velocity) * Kept(_owner._drag) * moves);
    _rigid.setAngularVelocity(ToBullet(_owner._spin) * Kept(_owner._spinDrag) * turns);

    btTransform pose = ObjectPose();
    // An object at x 5, unturned, with its centre 1 along x, stands at 6 in Bullet; AfterStep
    // takes the 1 off again.
    pose.setOrigin(pose(_centreOfMass));
    // StopAtWalls measures the step's travel from here.
    _stepStart = pose.getOrigin();
    _rigid.setCenterOfMassTransform(pose);
    if (_owner._asleep) {
        _rigid.forceActivationState(ISLAND_SLEEPING);
        // The object may have been moved while asleep, and others must meet it where it is now.
        _world.updateSingleAabb(&_rigid);
    } else if (!_rigid.isActive()) {
        // This restarts the time at rest, so it is done only on waking; in every step it would
        // keep the body from ever falling asleep.
        _rigid.activate(true);
    }
}

void Body::CopyMassIn(float moves, float turns) {
    // All that the setters below depend on. The inertia is among them because a new assembly may
    // change it.
    const MassInputs inputs{_owner._mass, _owner._frozen,
                            _owner._gravity ? PhysicsWorld::Get().GetRules().gravity : Vector3::Zero,
                            FromBullet(_inertia)};
    const auto bits = std::bit_cast<decltype(_massCopied)>(inputs);
    // The flag makes the first call copy whatever `_massCopied` holds.
    if (std::exchange(_massCopiedOnce, true) && bits == _massCopied) return;
    _massCopied = bits;
    // The library's setter of the mass scales the gravity last given, so gravity is given after it.
    _rigid.setMassProps(inputs.mass, _inertia * inputs.mass);
    _rigid.setLinearFactor({moves, moves, moves});
    _rigid.setAngularFactor(turns);
    _rigid.setGravity(ToBullet(inputs.gravity));
}

// The part that stands for the whole body in StopAtWalls: the first solid one, else the first
// trigger, or null when there are no parts.
const Body::Part* Body::LeadingPart() const {
    const auto solid = std::ranges::find_if(_parts, [](const Part& part) { return part.shape != nullptr; });
    if (solid != _parts.end()) return &*solid;
    return _parts.empty() ? nullptr : &_parts.front();
}

void Body::StopAtWalls() {
    const Part* lead = LeadingPart();
    if (!IsSimulated() || !_rigid.isActive() || !lead) return;

    const btVector3 travel = _rigid.getWorldTransform().getOrigin() - _stepStart;
    const btScalar distance = travel.length();
    // No stand-off is shorter than this: a body that moves less, as one settling before it sleeps, needs no faces
    // of its collider, which a moved collider would build afresh.
    if (!(distance > LeastRadius / 2)) return;
    // Half the radius inside the shape, so the centre of the leading part is kept that far from a
    // wall.
    const btScalar standOff = btMax(lead->proxy->GetSolid().InnerRadius(), LeastRadius) / 2;
    if (!(distance > standOff)) return;
    // The object has not been moved yet, so this is where the part was before the step. After
    // AfterStep it would be the end of the way.
    const btVector3 start = lead->proxy->Pose().getOrigin();

    PhysicsWorld& physics = PhysicsWorld::Get();
    Beam beam{start, travel / distance, distance + standOff};
    const LayerMask layers = physics.GetRules().collisions[lead->proxy->Layer()];
    ForLeavesAlong(physics.Tree(layers), beam, {layers, false}, [&](Proxy& wall) {
        // Only colliders that physics does not move count as walls; Bullet's own contacts deal
        // with the rest.
        if (const Ref<RigidBody> body = wall.Body(); body && !body->IsKinematic()) return;
        const std::optional<SurfaceHit> hit = wall.GetSolid().Cast(beam);
        // A wall that it was stopped at in the last step has had its say.
        if (hit && hit->distance > standOff * 1.1f) beam.length = hit->distance;
    });
    // After 1 metre with a stand-off of 0.25 the beam is 1.25 long. A wall at 0.9 takes the body
    // back by 0.35, to 0.25 before the wall; with no wall the sum is 0.
    _rigid.getWorldTransform().getOrigin() -= beam.direction * (distance + standOff - beam.length);
}

void Body::AfterStep() {
    if (!IsSimulated()) return;
    // Bullet has put it to rest, and Sleep clears the speed that was left over.
    if (!_rigid.isActive()) return _owner.Sleep();

    const btTransform& pose = _rigid.getWorldTransform();
    const Vector3 position = FromBullet(pose(-_centreOfMass));
    const Quaternion rotation = FromBullet(pose.getRotation().normalized());
    // The object keeps its last good pose, from which the next step starts.
    if (!position.IsFinite() || !rotation.IsFinite()) return _owner.Sleep();
    _owner.GetObject().SetPose(position, rotation);
    _owner._velocity = FromBullet(_rigid.getLinearVelocity());
    _owner._spin = FromBullet(_rigid.getAngularVelocity());
    // Bullet wakes a sleeping body that something hits, and this is where its owner learns of it.
    _owner._asleep = false;
}

} // namespace Engine::Bullet
