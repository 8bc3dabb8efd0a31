#pragma once
#include "combat/ultimates/TeamMasks.h"
#include "combat/ultimates/UltimateObject.h"
#include "combat/ultimates/WindUpUltimate.h"
#include "engine/math/Curve.h"
#include "engine/physics/ContactListener.h"

namespace Engine {
class RigidBody;
}

/// Climbs, dives at one enemy, and explodes on whatever it touches or when its time is up.
class MiniRocket final : public UltimateObject, public Engine::ContactListener {
    ENGINE_COMPONENT(MiniRocket)

public:
    void Init(PlayerController& caster, PlayerController& target);

    void OnCreated() override;
    void OnStarted() override;
    void OnPhysicsStep() override;
    void OnLateFrame() override;
    void OnContactBegan(const Engine::Contact&) override { Explode(); }
    void OnContactHeld(const Engine::Contact&) override { Explode(); }
    void OnDestroyed() override;
    void WriteSyncState(Engine::NetworkWriter& writer, bool initial) override;
    void ReadSyncState(Engine::NetworkReader& reader, bool initial) override;

private:
    void Steer();
    void FollowServer();
    void Face(Vector3 direction);
    /// The last state can be metres old, and the explosion is shown where it happened.
    void RpcLanded(Vector3 position) { _currentPos = position; }
    void Explode();

    float _flightTime = 0;
    Ref<Engine::SceneObject> _visual, _explosion;
    /// Particle systems that follow it from outside, so that they can fade after it has gone.
    std::vector<Ref<Engine::SceneObject>> _detachChildren;
    TeamMasks _masks;
    /// The share of the damage, from the centre at 0 to the edge of the range at 1.
    Curve _damageCurve;

    Ref<Engine::RigidBody> _rigidbody;
    Ref<PlayerController> _target;
    /// Its velocity leads the aim; empty for a target without a body.
    Ref<Engine::RigidBody> _targetRigidbody;
    uint32_t _targetId = 0;
    float _flightTimer = 0;
    /// Where the authority last had it.
    Vector3 _currentPos;
};

/// Launches a rocket for each member of the enemy team.
class MiniRocketsUltimate final : public WindUpUltimate {
    ENGINE_COMPONENT(MiniRocketsUltimate)

private:
    void Fire() override;
    bool HoldsFire() const override { return WaitForTutorial(); }
    void LaunchRockets();
    void SpawnRocket(PlayerController& target);

    Ref<MiniRocket> _rocketTemplate;
};
