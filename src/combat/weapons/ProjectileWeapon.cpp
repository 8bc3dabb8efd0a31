/*
 * Launches projectiles and settles what they hit. A shot keeps its projectile in
 * `_flyingProjectiles` under the input's tick and announces it to the clients under that same id.
 * When one touches something or runs out of time, the copy with authority removes it, announces
 * the end and deals direct and blast damage. The other copies wait for the announcement and only
 * show the end.
 */
#include "combat/weapons/ProjectileWeapon.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "combat/weapons/LocalWeapon.h"
#include "combat/weapons/Projectile.h"
#include "core/utils/TeamLayers.h"
#include "data/items/WeaponDataItem.h"
#include "engine/physics/Physics.h"
#include "player/controller/PlayerController.h"
#include "player/health/Damageable.h"

using namespace Engine;

DESCRIBE(ProjectileWeapon)

namespace {
constexpr float HitMarkerHeight = 1.5f;
}

void ProjectileWeapon::Shoot(const UserInput& input) {
    const Vector3 origin = _shootOrigin->Position();
    const Vector3 direction = _shootOrigin->Forward();
    const Ref<Projectile> projectile =
        Projectile::Launch(_weaponItem->Data()->ProjectileLocalTemplate(), origin, direction);
    projectile->GetObject().SetLayer(Utils::GetTeamProjectileLayer(_player->GetTeam()));
    projectile->Setup(this, *_weaponItem, input.Tick);
    _flyingProjectiles.Add(projectile);
    ShowShot();
    _player->CallClients<&PlayerController::RpcProjectileFired>(origin, direction, input.Tick);
}

void ProjectileWeapon::OnProjectileHit(Projectile& projectile, Ref<Collider> other) {
    // A null `other` means that time ran out, which ends the flight without a direct hit. A
    // collider outside the mask lets it fly on.
    if (!HasAuthority() || (other && !ShootMask().Contains(other->Layer()))) return;
    // Removal succeeds once per projectile, so a second contact, or the timer after a contact,
    // deals no more damage.
    if (!_flyingProjectiles.Remove(projectile)) return;

    const Vector3 position = projectile.GetObject().Position();
    _player->CallClients<&PlayerController::RpcWeaponHit>(projectile.Id(), position, Vector3::Up, false);
    if (isSinglePlayer) ShowEnd(projectile, position, Vector3::Up);

    // The blast counts each collider, and comes on top of a direct hit.
    const Vector3 center = projectile.HitPoint()->Position();
    const float radius = _currentAttriutes.areaDamageRadius;
    // The list is gathered before any damage is dealt, and the loop skips a collider that has gone
    // by its turn.
    const std::vector<Ref<Collider>> inBlast = Physics::Overlapping(center, radius, ShootMask());
    if (other) Hurt(*other, 1);
    for (const Ref<Collider> collider : inBlast) {
        if (!collider) continue;
        // Distance is measured to the object's position, not to its nearest surface, so a collider
        // that overlaps the edge of the blast can still be left out. At 2 units in a radius of 4,
        // the curve is read at 0.5.
        const float distance = Vector3::Distance(center, collider->GetObject().Position());
        if (distance < radius)
            Hurt(*collider, _weaponItem->Data()->AreaDamageFalloffCurve().Evaluate(distance / radius));
    }
}

void ProjectileWeapon::Hurt(const Collider& collider, float share) const {
    const Ref<Damageable> damageable = collider.GetComponentInParents<Damageable>();
    if (!damageable) return;
    // A share of 0.5, a damage of 80 and a multiplier of 1.2 deal 48.
    const float damage = share * _currentAttriutes.damage * _player->DamageMultiplier();
    const Vector3 marker = collider.GetObject().Position() + Vector3::Up * HitMarkerHeight;
    damageable->TakeDamage(damage, _player->Identity(), Vector3::Zero);
    _player->ServerHitEnemy(damage, DamageRamp(_currentAttriutes, damage), marker);
}

void ProjectileWeapon::OnProjectileHit(int id, Vector3 position, Vector3 hitNormal) {
    const Ref<Projectile> projectile = _flyingProjectiles.Find(id);
    // An id that is not in flight here ends nothing.
    if (!_flyingProjectiles.Remove(projectile)) return;
    Log::Debug("Destroy id:{}", id);
    ShowEnd(*projectile, position, hitNormal);
}

void ProjectileWeapon::ShowEnd(const Projectile& projectile, Vector3 position, Vector3 hitNormal) const {
    projectile.ShowHitFX(position);
    if (_weaponModel) _weaponModel->HitEffect(position, hitNormal, FXHitMaterial::Untagged);
}
