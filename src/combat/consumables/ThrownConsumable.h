#pragma once
#include "combat/consumables/ConsumableControllerBase.h"
#include "engine/physics/ContactListener.h"

namespace Engine {
class RigidBody;
}

/// A consumable that flies as a rigid body. Clients run the same flight, and take the server's word only when they
/// have drifted far from it.
class ThrownConsumable : public ConsumableControllerBase, public Engine::ContactListener {
    ENGINE_COMPONENT(ThrownConsumable)

public:
    void OnCreated() override;
    void OnClientStarted() override;
    void OnPhysicsStep() override;
    void OnContactBegan(const Engine::Contact& contact) final;
    void WriteSyncState(Engine::NetworkWriter& writer, bool initial) override;
    void ReadSyncState(Engine::NetworkReader& reader, bool initial) override;

    /// Puts a client's copy where the server's ended.
    void RpcForcePosition(Vector3 position) { GetObject().SetPosition(position); }

protected:
    /// Radians a second.
    static constexpr float SpinSpeed = 100;

    void Initialize(const ConsumableDataItem& item, PlayerController& caster) override;
    /// About a random axis, unless overridden.
    virtual Vector3 LaunchSpin(const PlayerController& caster) const;
    /// It has touched something other than its thrower. On every copy.
    virtual void OnStruck(const Engine::Contact& contact) = 0;
    /// What a subclass adds to the first state, after the spin.
    virtual void WriteLaunchState(Engine::NetworkWriter& /*writer*/) const {}
    virtual void ReadLaunchState(Engine::NetworkReader& /*reader*/) {}

    Ref<Engine::RigidBody> _rigidBody;

private:
    void CorrectDrift();

    float _speed = 10;

    /// On clients: the state last received, and the real time at which it came.
    Vector3 _currentPosition;
    Vector3 _currentVelocity;
    double _lastSyncTime = 0;
};
