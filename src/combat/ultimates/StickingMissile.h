#pragma once
#include "combat/ultimates/TeamMasks.h"
#include "combat/ultimates/UltimateObject.h"
#include "engine/physics/ContactListener.h"
#include "presentation/effects/FXHitMaterial.h"

namespace Engine {
class RigidBody;
}

/// A thrown card or blade: it flies straight and sticks in what it touches. Clients simulate it too, and are corrected
/// when they stray.
class StickingMissile : public UltimateObject, public Engine::ContactListener {
    ENGINE_COMPONENT(StickingMissile)

public:
    void SetVelocity(Vector3 direction);

    void OnCreated() override;
    void OnPhysicsStep() override;
    void OnContactBegan(const Engine::Contact& contact) override;
    Engine::Channel SyncChannel() const override { return Engine::Channel::Unreliable; }

protected:
    /// It spins about that axis of the world, one way or the other. With a zero direction it hangs where it is.
    void Throw(PlayerController& caster, Vector3 direction, Vector3 spinAxis);
    /// With authority, once it sticks. `target` is empty for the level.
    virtual void Struck(Ref<Damageable> /*target*/) {}
    /// On every copy.
    virtual void Stick(Vector3 position);
    bool IsStuck() const;
    /// With authority: every copy stops here and shows the impact.
    void AnnounceImpact(Vector3 velocity, Ref<Damageable> target);
    /// Whether it is a hit box of the caster's enemies.
    bool IsEnemy(const Engine::Collider& collider) const;

    void WriteMotion(Engine::NetworkWriter& writer, bool initial) const;
    /// Call it after `_casterId` has been read.
    void ReadMotion(Engine::NetworkReader& reader);

    Ref<Engine::RigidBody> _rigidBody;
    /// Empty until the caster is known.
    LayerMask _enemyMask;

private:
    void UpdateMask();
    void RpcForcePosition(Vector3 position, Vector3 normal, FXHitMaterial material);

    /// With the level in them, so that it sticks in walls.
    TeamMasks _masks;
    float _speed = 15;

    Vector3 _initialVelocity;
    /// On clients: what the server said last, and when.
    Vector3 _currentPosition, _currentVelocity;
    double _lastSyncTime = 0;
};
