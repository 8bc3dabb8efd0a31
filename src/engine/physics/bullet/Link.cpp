/*
 * Keeps one Bullet constraint in step with an engine joint. BeforeStep decides whether the
 * constraint may exist, measures both frames from the current poses, then reuses or rebuilds it
 * and copies the angle limits. Release alone takes it out of the world, before it is freed.
 */
#include "engine/physics/bullet/Link.h"

#include "engine/physics/Joint.h"
#include "engine/physics/bullet/LimitedJoint.h"

namespace Engine::Bullet {
namespace {

/// The angles cannot be told apart when the middle one nears a right angle.
constexpr float MostAboutY = 80;

btVector3 Radians(Vector3 degrees) {
    // Limits of -120 and 95 about y become -80 and 80 degrees, about 1.396 radians either way.
    return ToBullet(degrees.WithY(Math::Clamp(degrees.y, -MostAboutY, MostAboutY)) * Math::DegreesToRadians);
}

} // namespace

Link::Link(Joint& owner, btDiscreteDynamicsWorld& world, const SettlingIslands& islands)
    : _owner(owner), _world(world), _islands(islands) {}

Link::~Link() {
    Release();
}

Ref<RigidBody> Link::OwnBody() {
    if (!_ownBody) _ownBody = _owner.GetComponent<RigidBody>();
    return _ownBody;
}

bool Link::IsIdle(uint32_t bodiesVersion) const {
    const auto out = [&](const FoundBody& found) {
        // A finding from another version proves nothing, so the joint is not idle until both are
        // looked up again.
        return found.version == bodiesVersion && (!found.body || !found.body->IsSimulated());
    };
    return !_constraint && out(ownFound) && out(connectedFound);
}

void Link::BeforeStep(Body* body, Body* connected) {
    if (!body || !connected || body == connected || !_owner._restRotation) return Release();
    if (!body->IsSimulated() && !connected->IsSimulated()) return Release();

    btRigidBody& own = RigidOrStandIn(*body);
    btRigidBody& other = RigidOrStandIn(*connected);
    const SceneObject& object = _owner.GetObject();
    const SceneObject& otherObject = connected->Owner().GetObject();
    const btTransform ownFrame =
        own.getWorldTransform().inverseTimes(ToBullet(object.TransformPoint(_owner._anchor), object.Rotation()));
    // The angles are zero where the owner's rotation equals the connected one's times the rest
    // rotation.
    const btTransform otherFrame = other.getWorldTransform().inverseTimes(
        ToBullet(otherObject.TransformPoint(_owner._connectedAnchor), otherObject.Rotation() * *_owner._restRotation));

    if (_constraint && &_constraint->getRigidBodyA() == &own && &_constraint->getRigidBodyB() == &other) {
        // Not `setFrames`: what it works out from them, the step works out again from the same poses before use.
        _constraint->getFrameOffsetA() = ownFrame;
        _constraint->getFrameOffsetB() = otherFrame;
    } else {
        Release();
        _constraint =
            std::make_unique<LimitedJoint>(own, other, ownFrame, otherFrame, _world.getSolverInfo(), _islands);
        // True turns off collisions between the two joined bodies.
        _world.addConstraint(_constraint.get(), true);
    }
    _bodies = {body, connected};
    CopyLimits();
}

btRigidBody& Link::RigidOrStandIn(Body& body) {
    if (body.IsSimulated()) return body.Rigid();
    const SceneObject& object = body.Owner().GetObject();
    _standIn.setWorldTransform(ToBullet(object.Position(), object.Rotation()));
    return _standIn;
}

void Link::CopyLimits() {
    const std::array limits{_owner._minAngles, _owner._maxAngles};
    if (_limitsCopied == limits) return;
    // Equal limits lock an axis, so the anchors are held together.
    _constraint->setLinearLowerLimit({0, 0, 0});
    _constraint->setLinearUpperLimit({0, 0, 0});
    _constraint->setAngularLowerLimit(Radians(limits[0]));
    _constraint->setAngularUpperLimit(Radians(limits[1]));
    _limitsCopied = limits;
}

void Link::LetGoOf(const Body* body) {
    if (_bodies[0] == body || _bodies[1] == body) Release();
}

void Link::Release() {
    if (_constraint) _world.removeConstraint(_constraint.get());
    _constraint.reset();
    // Otherwise a new constraint would get no limits from CopyLimits while the joint's stay the
    // same.
    _limitsCopied.reset();
    _bodies = {};
}

} // namespace Engine::Bullet
