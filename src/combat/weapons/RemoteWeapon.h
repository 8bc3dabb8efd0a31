#pragma once
#include "combat/weapons/FlyingProjectiles.h"
#include "engine/scene/Component.h"
#include "presentation/effects/FXHitMaterial.h"

namespace Engine {
class Collider;
class ParticleSystem;
class RigidBody;
} // namespace Engine
class FXManager;
class PlayerController;
class WeaponAudioPlayer;
class WeaponDataItem;

/// A weapon as others see it, in a hero's hand or on its body. It is enabled only while it lies dropped.
class RemoteWeapon : public Engine::Component {
    ENGINE_COMPONENT(RemoteWeapon)

public:
    static constexpr bool ForDrawing = true;

    void Setup(PlayerController& player, std::shared_ptr<WeaponDataItem> weaponItem);
    /// Lets the weapon fall, or puts it back where it hung. A dropped weapon is only seen, so where nothing is drawn
    /// it stays where it hung.
    void SetPhysics(bool falls);
    void SetSilencer(bool state);

    void ShootFeedback(Vector3 hitPoint);
    void OnBulletHit(Vector3 position, Vector3 normal, FXHitMaterial material);

    /// Empty for a weapon that is held in one hand.
    Ref<Engine::SceneObject> LeftHandSlot() const { return _leftHandSlot; }
    /// The body's attachment point on which it hangs while not in hand.
    int SlotIndex() const { return _slotIndex; }

    void OnCreated() override;
    void OnLateFrame() override;
    void OnDestroyed() override;

protected:
    std::shared_ptr<WeaponDataItem> _weaponItem;

private:
    bool CanFall() const { return _physicsObject && _renderObject && _rigidbody; }
    Routine LocalShootFX(Vector3 hitPoint);

    Ref<Engine::SceneObject> _silencer;
    bool _hasTracer = true;
    Ref<Engine::ParticleSystem> _particleFX;
    Ref<Engine::ParticleSystem> _highMuzzle;
    Ref<Engine::ParticleSystem> _emptyShell;
    /// Where tracers start.
    Ref<Engine::SceneObject> _lowMuzzle;
    Ref<FXManager> _hitFeedback;
    int _slotIndex = 0;
    Ref<Engine::SceneObject> _leftHandSlot;
    Ref<Engine::SceneObject> _renderObject;
    /// The falling body. It leaves the weapon's tree, and `_renderObject` follows it.
    Ref<Engine::SceneObject> _physicsObject;
    Ref<Engine::RigidBody> _rigidbody;
    std::vector<Ref<Engine::Collider>> _colliders;
    Ref<WeaponAudioPlayer> audioPlayer;

    Vector3 _renderInitialLocalPosition;
    Quaternion _renderInitialLocalRotation;
    /// Empty on the server.
    Ref<FXManager> _hitFeedbackManager;
};

/// Also draws the projectiles that the server says were fired.
class RemoteProjectileWeapon final : public RemoteWeapon {
    ENGINE_COMPONENT(RemoteProjectileWeapon)

public:
    void ProjectileFired(Vector3 origin, Vector3 direction, int id);
    void OnProjectileHit(int id, Vector3 position);

    void OnDestroyed() override;

private:
    FlyingProjectiles _flyingProjectiles;
};
