/*
 * Holds a body's motion between physics steps and tells the solver when bodies come, go, wake or
 * change. Setters only store values and wake the body; Bullet::Body copies them into the
 * simulation before a step and writes the results back after it. Sleeping always goes with zero
 * velocity and spin.
 */
#include "engine/physics/RigidBody.h"

#include "base/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/bullet/PhysicsWorld.h"

namespace Engine {

DESCRIBE(RigidBody, FIELDS(_mass, _gravity, _kinematic, _frozen, _drag, _spinDrag))

using Bullet::PhysicsWorld;

void RigidBody::SetPosition(Vector3 position) {
    GetObject().SetPosition(position);
    // A body left asleep would be put to sleep at its new place too, and could hang in the air.
    Wake();
}

void RigidBody::SetVelocity(Vector3 velocity) {
    // One bad number would spread through everything that the body touches.
    if (!velocity.IsFinite()) return;
    _velocity = velocity;
    if (velocity != Vector3::Zero) Wake();
}

void RigidBody::SetSpin(Vector3 spin) {
    if (!spin.IsFinite()) return;
    _spin = spin;
    if (spin != Vector3::Zero) Wake();
}

void RigidBody::AddSpin(Vector3 spin, Space space) {
    // The stored spin is about the world's axes, so a local one is turned first.
    SetSpin(_spin + (space == Space::Local ? GetObject().TransformDirection(spin) : spin));
}

void RigidBody::SetMass(float mass) {
    // This also refuses a mass that is not a number. AddImpulse divides by the mass.
    if (!(mass > 0)) throw Error(ErrorKind::Argument, "A rigid body's mass must be above 0");
    _mass = mass;
}

void RigidBody::SetUsesGravity(bool gravity) {
    _gravity = gravity;
    if (gravity) Wake();
}

void RigidBody::SetKinematic(bool kinematic) {
    // Without this, setting true again would stop a body that code has since given a velocity.
    if (_kinematic == kinematic) return;
    _kinematic = kinematic;
    PhysicsWorld::Get().GetSolver().NoteBodyChange();
    if (kinematic)
        Sleep();
    else
        Wake();
}

void RigidBody::Wake() {
    // A kinematic body waits however awake it is, so only another's waking is news to the solver.
    if (std::exchange(_asleep, false) && !_kinematic) PhysicsWorld::Get().GetSolver().NoteBodyChange();
}

void RigidBody::Sleep() {
    _velocity = _spin = Vector3::Zero;
    // The solver hears only of the change, not of repeated calls.
    if (!std::exchange(_asleep, true)) PhysicsWorld::Get().GetSolver().NoteSleep();
}

void RigidBody::OnFieldsChanged() {
    PhysicsWorld::Get().GetSolver().NoteBodyChange();
}

void RigidBody::OnCreated() {
    TellColliders();
}

void RigidBody::OnEnabled() {
    PhysicsWorld::Get().GetSolver().Add(*this);
}

void RigidBody::OnDisabled() {
    PhysicsWorld::Get().GetSolver().Remove(*this);
}

void RigidBody::TellColliders() {
    // Inactive colliders are told as well, since they belong to this body once they come on.
    for (const Ref<Collider> collider : GetComponentsInChildren<Collider>(Inactive::Include))
        PhysicsWorld::Get().NoteChange(Bullet::ProxyOf(*collider), Bullet::Change::Body);
}

} // namespace Engine
