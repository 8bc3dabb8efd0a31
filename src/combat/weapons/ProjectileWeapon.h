#pragma once
#include "combat/weapons/FlyingProjectiles.h"
#include "combat/weapons/WholeClipWeapon.h"

namespace Engine {
class Collider;
}

/// Fires rockets or grenades. Each copy that simulates makes a projectile of its own, named by the input's tick; the
/// server, or an offline match, says where it ends.
class ProjectileWeapon final : public WholeClipWeapon {
    ENGINE_COMPONENT(ProjectileWeapon)

public:
    /// The projectile touched `other`, or with none ran out of time. It ends there, where this copy has authority.
    void OnProjectileHit(Projectile& projectile, Ref<Engine::Collider> other);
    /// On a client: the server has ended the projectile of that id.
    void OnProjectileHit(int id, Vector3 position, Vector3 hitNormal);

    void OnDestroyed() override { _flyingProjectiles.Discard(); }

private:
    void Shoot(const UserInput& input) override;
    void ShowEnd(const Projectile& projectile, Vector3 position, Vector3 hitNormal) const;
    /// Deals that share of the weapon's damage.
    void Hurt(const Engine::Collider& collider, float share) const;

    FlyingProjectiles _flyingProjectiles;
};
