/*
 * Flies a thrown body on every copy and fixes it where it lands. Throw sets the velocity, spin and
 * enemy mask; the first contact that the mask allows makes the body kinematic, and the copy with
 * authority then announces the impact and calls Struck. Clients run the same flight between
 * states: ReadMotion stores what the server sent, and OnPhysicsStep snaps to it only when the gap
 * grows too large.
 */
#include "combat/ultimates/StickingMissile.h"

#include "base/Fields.h"
#include "combat/ultimates/UltimateManager.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Time.h"
#include "player/controller/PlayerController.h"
#include "player/health/Damageable.h"

using namespace Engine;

DESCRIBE(StickingMissile, FIELDS(_masks, _speed))

namespace {
/// In radians a second.
constexpr float SpinSpeed = 100;
} // namespace

void StickingMissile::OnCreated() {
    _rigidBody = GetComponent<RigidBody>();
}

void StickingMissile::Throw(PlayerController& caster, Vector3 direction, Vector3 spinAxis) {
    SetCaster(caster);
    // The mask depends on the caster's team, so SetCaster comes first.
    UpdateMask();
    AddOwner(CasterHero());
    _initialVelocity = direction.Normalized() * _speed;
    _rigidBody->SetVelocity(_initialVelocity);
    _rigidBody->SetSpin(spinAxis * Math::Sign(Random::Value() - 0.5f) * SpinSpeed);
}

void StickingMissile::UpdateMask() {
    _enemyMask = _masks.EnemiesOf(_casterTeam);
    UseProjectileLayer();
}

void StickingMissile::SetVelocity(Vector3 direction) {
    // The direction is not normalized here, so its length scales the speed. _initialVelocity stays
    // as Throw left it.
    _rigidBody->SetVelocity(direction * _speed);
}

void StickingMissile::OnPhysicsStep() {
    if (HasAuthority()) return MarkDirty();
    // The allowance grows with the age of the last state: at a speed of 15, a state 0.1 s old
    // allows 6 m plus 30 times the step length.
    const float allowedGap = 2 * _speed * (2 * (Time::RealNow() - _lastSyncTime) + Time::PhysicsStepLength);
    if (Vector3::Distance(_rigidBody->Position(), _currentPosition) <= allowedGap) return;
    _rigidBody->SetVelocity(_currentVelocity);
    _rigidBody->SetPosition(_currentPosition);
}

bool StickingMissile::IsEnemy(const Collider& collider) const {
    return collider.Layer() != TeamMasks::LevelLayer && _enemyMask.Contains(collider.Layer());
}

void StickingMissile::OnContactBegan(const Contact& contact) {
    if (!Enabled() || IsStuck() || !_enemyMask.Contains(contact.collider->Layer())) return;
    if (_caster && contact.object->IsInside(_caster->GetObject())) return;
    // By now the touch has changed the body's own velocity.
    const Vector3 flight = _initialVelocity.IsNear(Vector3::Zero) ? -contact.normal : _initialVelocity;
    Stick(contact.point);
    if (!HasAuthority()) return;
    const Ref<Damageable> target = contact.object->GetComponent<Damageable>();
    AnnounceImpact(flight, target);
    Struck(target);
}

bool StickingMissile::IsStuck() const {
    // The kinematic flag is the only record of having stuck, so making the body kinematic for
    // another reason would also make it ignore contacts.
    return _rigidBody->IsKinematic();
}

void StickingMissile::Stick(Vector3 position) {
    _rigidBody->SetKinematic(true);
    _rigidBody->SetPosition(position);
}

void StickingMissile::AnnounceImpact(Vector3 velocity, Ref<Damageable> target) {
    const FXHitMaterial material = target ? target->FxHifMaterial() : FXHitMaterial::Untagged;
    if (IsServer())
        CallClients<&StickingMissile::RpcForcePosition>(_rigidBody->Position(), -velocity.Normalized(), material);
    else
        RpcForcePosition(_rigidBody->Position(), -velocity.Normalized(), material);
}

void StickingMissile::RpcForcePosition(Vector3 position, Vector3 normal, FXHitMaterial material) {
    Stick(position);
    // Moving the stored position too keeps the next drift check from pulling the missile back to
    // an older state.
    _currentPosition = position;
    if (_caster) _caster->GetUltimateManager()->HitEffect(position, normal, material);
}

void StickingMissile::WriteMotion(NetworkWriter& writer, bool initial) const {
    writer.Write(initial ? _initialVelocity : _rigidBody->Velocity(), _rigidBody->Position());
}

void StickingMissile::ReadMotion(NetworkReader& reader) {
    // The caster may not be found at first, so each state tries again.
    if (FindCaster()) UpdateMask();
    reader.Read(_currentVelocity, _currentPosition);
    if (!IsStuck()) _rigidBody->SetVelocity(_currentVelocity);
    _lastSyncTime = Time::RealNow();
}
