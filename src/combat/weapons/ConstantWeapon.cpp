/*
 * Fires a cone-shaped shot that can hit many targets at once. Each copy shows the shot, but only
 * the authority goes on to test the target colliders, first against the cone and then with a ray
 * for cover.
 */
#include "combat/weapons/ConstantWeapon.h"

#include "base/Fields.h"
#include "engine/physics/Physics.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"
#include "player/health/Damageable.h"

using namespace Engine;

DESCRIBE(ConstantWeapon)

void ConstantWeapon::Shoot(const UserInput&) {
    ShowShot();
    if (ShowsOwnShots()) _player->OnFired();
    if (!HasAuthority()) return;
    // Kept as a named local so that it lasts through the whole loop, cone tests and rays alike.
    const EnemyRewind rewind(*this);
    for (const Ref<Collider> target : MatchManager::Instance()->GetTargetColliders(ShootMask()))
        if (target && IsInCone(*target)) HitIfInSight(*target);
}

bool ConstantWeapon::IsInCone(const Collider& target) const {
    const Vector3 origin = _shootOrigin->Position();
    const Vector3 forward = _shootOrigin->Forward();
    const Vector3 toCenter = target.WorldBounds().center - origin;
    const float depth = Vector3::Dot(toCenter, forward);
    if (depth <= 0 || toCenter.Length() > _currentAttriutes.fireDistance) return false;
    // Measures the angle to the target's side, not its centre. With a spread of 30 the limit is 15
    // degrees: a ball of radius 1, 10 ahead and 3 aside, has its centre at 16.7 degrees but its
    // near side at 11.3, and is hit.
    const Vector3 toNearSide = target.ClosestPoint(origin + forward * depth) - origin;
    return Vector3::Dot(toNearSide, forward) > 0 &&
           Vector3::Angle(toNearSide, forward) <= _currentAttriutes.spreadVariance / 2;
}

void ConstantWeapon::HitIfInSight(const Collider& target) const {
    const Vector3 origin = _shootOrigin->Position();
    const Vector3 toCenter = target.WorldBounds().center - origin;
    const auto hit = Physics::CastRay(origin, toCenter, _currentAttriutes.fireDistance, ShootMask());
    const Ref<Damageable> damageable = target.GetComponentInParents<Damageable>();
    // From above, a hero's own head is in the way of its body.
    if (!damageable || !hit || hit->collider->GetComponentInParents<Damageable>() != damageable) return;

    // The distance runs to the target's centre, not to the point where the ray landed.
    const float damage = DamageAt(_currentAttriutes, toCenter.Length()) * _player->DamageMultiplier();
    damageable->TakeDamage(damage, _player->Identity(), Vector3::Zero);
    _player->ServerHitEnemy(damage, DamageRamp(_currentAttriutes, damage), hit->point);
}
