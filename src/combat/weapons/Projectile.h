#pragma once
#include "data/items/WeaponInfo.h"
#include "engine/math/Curve.h"
#include "engine/physics/ContactListener.h"
#include "engine/scene/Component.h"

namespace Engine {
class RigidBody;
}
class ProjectileWeapon;
class WeaponDataItem;

/// A rocket or grenade in flight. One without an owner is only drawn: it neither steers nor ends by itself.
class Projectile final : public Engine::Component, public Engine::ContactListener {
    ENGINE_COMPONENT(Projectile)

public:
    /// A copy of the template that faces along `direction`; `Setup` sends it on its way.
    static Ref<Projectile> Launch(Ref<Engine::SceneObject> projectileTemplate, Vector3 origin, Vector3 direction);
    void Setup(Ref<ProjectileWeapon> owner, const WeaponDataItem& weaponItem, int id);

    int Id() const { return _id; }
    /// The centre of its blast.
    Ref<Engine::SceneObject> HitPoint() const { return _hitPoint; }
    void ShowHitFX(Vector3 position) const;

    void OnStarted() override { CallAfter(_killTime, &Projectile::Expire); }
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnTriggerEntered(Engine::Collider& other) override;

private:
    void SteerToward(const Engine::Collider& target);
    void Expire();

    float _killTime = 0;
    /// The model starts at the muzzle, and closes in on the true path by this curve, played at this speed.
    Ref<Engine::SceneObject> _visualRoot;
    Curve _centerCurve;
    float _centerSpeed = 0;
    Ref<Engine::SceneObject> _hitPoint;
    Ref<Engine::SceneObject> _explosion;

    Ref<ProjectileWeapon> _owner;
    Ref<Engine::RigidBody> _rigidbody;
    WeaponParams _params;
    int _id = 0;
    Vector3 _rootInitialPosition;
    float _time = 0;
};
