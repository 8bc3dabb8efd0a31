/*
 * Moves a projectile through the physics body and leaves its end to the weapon that owns it.
 * `Launch` copies the template, and `Setup` must follow, because it gives the copy its speed. Each
 * physics step then bends the velocity toward targets near the path. A contact or the kill timer
 * is passed to the owner, which decides whether the flight is over.
 */
#include "combat/weapons/Projectile.h"

#include "base/Fields.h"
#include "combat/Spawning.h"
#include "combat/weapons/ProjectileWeapon.h"
#include "data/items/WeaponDataItem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Time.h"
#include "match/manager/MatchManager.h"

using namespace Engine;

DESCRIBE(Projectile, FIELDS(_killTime, _centerSpeed, _centerCurve, _visualRoot, _hitPoint, _explosion))

namespace {
constexpr float AimHeight = 0.5f;
constexpr float SlowestLeadSpeed = 0.1f;
} // namespace

Ref<Projectile> Projectile::Launch(Ref<SceneObject> projectileTemplate, Vector3 origin, Vector3 direction) {
    return Instantiate(projectileTemplate, origin, Quaternion::LookRotation(direction))->GetComponent<Projectile>();
}

void Projectile::Setup(Ref<ProjectileWeapon> owner, const WeaponDataItem& weaponItem, int id) {
    _owner = owner;
    _params = weaponItem.CurrentAttributes();
    _id = id;
    _rigidbody = GetComponent<RigidBody>();
    // The velocity follows the direction that `Launch` turned the copy to.
    _rigidbody->SetVelocity(GetObject().Forward() * _params.projectileSpeed);
    _rootInitialPosition = _visualRoot->LocalPosition();
}

void Projectile::ShowHitFX(Vector3 position) const {
    Spawning::Effect(_explosion, position);
}

void Projectile::OnFrame() {
    // The clock counts in units of the curve: at a `_centerSpeed` of 2, the curve's value at 1 is
    // reached after half a second.
    _time += Time::Delta() * _centerSpeed;
    _visualRoot->SetLocalPosition(Vector3::Lerp(_rootInitialPosition, Vector3::Zero, _centerCurve.Evaluate(_time)));
}

void Projectile::OnPhysicsStep() {
    if (_owner)
        for (const Ref<Collider> target : MatchManager::Instance()->GetTargetColliders(_owner->ShootMask()))
            SteerToward(*target);
    // This comes after the steering, so that the object faces along its new course.
    GetObject().SetForward(_rigidbody->Velocity());
}

void Projectile::SteerToward(const Collider& target) {
    const Vector3 position = GetObject().Position();
    const Vector3 velocity = _rigidbody->Velocity();
    const Vector3 aim = target.WorldBounds().center + Vector3::Up * AimHeight;
    const Vector3 toAim = aim - position;
    // The dot product turns down targets behind the projectile, even where the permitted angle
    // exceeds 90 degrees.
    if (Vector3::Dot(toAim, velocity) <= 0 || Vector3::Angle(toAim, velocity) > _params.trajectoryCorrectionAngle ||
        toAim.Length() > _params.trajectoryCorrectionDistance)
        return;

    // At 20 units away and a speed of 40, the flight takes 0.5 seconds, so a target moving at 6 is
    // led by 3 units. The floor keeps a speed of zero from dividing.
    const float flightSeconds = toAim.Length() / std::max(_params.projectileSpeed, SlowestLeadSpeed);
    const Vector3 predicted = aim + (target.Body() ? target.Body()->Velocity() : Vector3::Zero) * flightSeconds;
    const Vector3 desired = (predicted - position).Normalized() * _params.projectileSpeed;
    // The change per step has a fixed size: an acceleration of 50 and a step of 0.02 seconds turn
    // the velocity by 1 unit per second.
    const float speedChange = _params.trajectoryCorrectionAcceleration * Time::PhysicsStepLength;
    _rigidbody->SetVelocity(velocity + (desired - velocity).Normalized() * speedChange);
}

void Projectile::OnTriggerEntered(Collider& other) {
    if (_owner) _owner->OnProjectileHit(*this, other);
}

void Projectile::Expire() {
    if (_owner) _owner->OnProjectileHit(*this, nullptr);
}
