/*
 * Launches a rigid body from the caster's eye and keeps the clients' simulations near the
 * server's. Initialize sets pose, layer, velocity and spin; the first sync state carries the same
 * motion to a client, which then flies by itself. Later states are only stored, and each physics
 * step compares the body with them and snaps it when it has strayed too far.
 */
#include "combat/consumables/ThrownConsumable.h"

#include "base/Fields.h"
#include "core/utils/TeamLayers.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Time.h"
#include "player/controller/PlayerController.h"

using namespace Engine;

DESCRIBE(ThrownConsumable, FIELDS(_speed))

namespace {
constexpr float ReleaseDistance = 0.2f;
/// Added upward to the aim, so that a level throw makes an arc.
constexpr float Loft = 0.2f;
} // namespace

void ThrownConsumable::OnCreated() {
    ConsumableControllerBase::OnCreated();
    _rigidBody = GetComponent<RigidBody>();
}

void ThrownConsumable::Initialize(const ConsumableDataItem&, PlayerController& caster) {
    const SceneObject& eye = *caster.ShootPoint();
    GetObject().SetPose(eye.Position() + eye.Forward() * ReleaseDistance, eye.Rotation());
    // No streak from where the template stood.
    if (const Ref<TrailRenderer> trail = GetComponentInChildren<TrailRenderer>()) trail->Clear();
    GetObject().SetLayer(Utils::GetTeamProjectileLayer(GetTeam()));
    // Normalizing after the loft keeps the launch speed at _speed: a level aim leaves about 11
    // degrees upward, no faster than a steep one.
    _rigidBody->SetVelocity((eye.Forward() + Vector3::Up * Loft).Normalized() * _speed);
    _rigidBody->SetSpin(LaunchSpin(caster));
}

Vector3 ThrownConsumable::LaunchSpin(const PlayerController&) const {
    return Random::OnUnitSphere() * SpinSpeed;
}

void ThrownConsumable::OnClientStarted() {
    // The layer is not in the state written below, so a client derives it from the team.
    GetObject().SetLayer(Utils::GetTeamProjectileLayer(GetTeam()));
}

void ThrownConsumable::OnPhysicsStep() {
    ConsumableControllerBase::OnPhysicsStep();
    if (!HasAuthority() && !_rigidBody->IsKinematic()) CorrectDrift();
}

void ThrownConsumable::CorrectDrift() {
    // The allowance grows with the age of the last state, since the body has rightly moved on
    // since then. At speed 10 and an age of 0.1 s it is 4 m, plus 20 times the step length.
    const float tolerance = 2 * _speed * (2 * (Time::RealNow() - _lastSyncTime) + Time::PhysicsStepLength);
    if (Vector3::Distance(_rigidBody->Position(), _currentPosition) <= tolerance) return;
    _rigidBody->SetPosition(_currentPosition);
    _rigidBody->SetVelocity(_currentVelocity);
}

void ThrownConsumable::OnContactBegan(const Contact& contact) {
    const Ref<NetworkIdentity> identity = contact.object->GetComponent<NetworkIdentity>();
    // Scenery without a network identity always counts as struck; only the owner's own object is
    // passed over.
    if (!identity || identity->Id() != OwnerId()) OnStruck(contact);
}

void ThrownConsumable::WriteSyncState(NetworkWriter& writer, bool initial) {
    ConsumableControllerBase::WriteSyncState(writer, initial);
    if (initial) {
        writer.Write(_rigidBody->Spin());
        WriteLaunchState(writer);
    }
    writer.Write(_rigidBody->Velocity(), _rigidBody->Position());
}

void ThrownConsumable::ReadSyncState(NetworkReader& reader, bool initial) {
    ConsumableControllerBase::ReadSyncState(reader, initial);
    Vector3 spin;
    // These reads must keep the order of WriteSyncState: spin, launch state, then velocity and
    // position.
    if (initial) {
        reader.Read(spin);
        ReadLaunchState(reader);
    }
    reader.Read(_currentVelocity, _currentPosition);
    _lastSyncTime = Time::RealNow();
    if (!initial) return;
    GetObject().SetPosition(_currentPosition);
    _rigidBody->SetVelocity(_currentVelocity);
    _rigidBody->SetSpin(spin);
}
