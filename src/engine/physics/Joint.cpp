/*
 * Keeps a joint's settings and the rest pose that its limits are measured from, and tells the
 * solver when the joint comes, goes or changes.
 */
#include "engine/physics/Joint.h"

#include "base/Fields.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/PhysicsWorld.h"

namespace Engine {

DESCRIBE(Joint, FIELDS(_connectedBody, _anchor, _minAngles, _maxAngles))

void Joint::SetConnectedBody(Ref<RigidBody> body) {
    _connectedBody = body;
    // The rest rotation and anchor are in the connected body's space, so another body needs new
    // ones.
    RememberRestPose();
    Bullet::PhysicsWorld::Get().GetSolver().NoteJointChange();
}

void Joint::OnFieldsChanged() {
    Bullet::PhysicsWorld::Get().GetSolver().NoteJointChange();
}

void Joint::SetLimits(Vector3 minAngles, Vector3 maxAngles) {
    _minAngles = minAngles;
    _maxAngles = maxAngles;
}

void Joint::OnEnabled() {
    // Later enabling keeps the first pose, so a joint switched off while bent does not take the
    // bend for its rest.
    if (!_restRotation) RememberRestPose();
    Bullet::PhysicsWorld::Get().GetSolver().Add(*this);
}

void Joint::OnDisabled() {
    Bullet::PhysicsWorld::Get().GetSolver().Remove(*this);
}

void Joint::RememberRestPose() {
    if (!_connectedBody) return;
    const SceneObject& connected = _connectedBody->GetObject();
    _restRotation = connected.Rotation().Inverse() * GetObject().Rotation();
    _connectedAnchor = connected.InverseTransformPoint(GetObject().TransformPoint(_anchor));
}

} // namespace Engine
