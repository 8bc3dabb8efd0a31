#pragma once
#include "combat/DamageTally.h"
#include "combat/ultimates/UltimateObject.h"
#include "combat/ultimates/WindUpUltimate.h"
#include "engine/scene/Layers.h"

class LaserBeam;
namespace Engine {
struct RayHit;
}

/// The drone: it rises, then sinks while it burns every enemy that it can see.
class LaserBomb final : public UltimateObject {
    ENGINE_COMPONENT(LaserBomb)

public:
    void Activate(PlayerController& caster);

    void OnPhysicsStep() override;
    void OnDestroyed() override;
    void WriteSyncState(Engine::NetworkWriter& writer, bool initial) override;
    void ReadSyncState(Engine::NetworkReader& reader, bool initial) override;
    Engine::Channel SyncChannel() const override { return Engine::Channel::Unreliable; }

private:
    /// How far it can go that way, short of a ceiling or a floor.
    Vector3 EndOfWay(Vector3 start, Vector3 direction) const;
    void Fly();
    void StartDescent();
    void RpcStartShooting() { _isShooting = true; }
    std::optional<Engine::RayHit> CastAt(const PlayerController& enemy, float length) const;
    void Burn();
    void SpawnLaserBeams();
    void ShowBeams();

    float _upAmount = 15;
    float _upSpeed = 5, _downSpeed = 1.5f;
    Ref<LaserBeam> _laser;
    /// Ceilings and floors.
    LayerMask _raycastMask;
    Ref<Engine::SceneObject> _laserBombExplosion;

    LayerMask _shootMask;
    Vector3 _upEndPosition, _downEndPosition;
    /// From the top on.
    bool _isShooting = false;
    /// On clients, the server's.
    Vector3 _currentPos;
    std::vector<Ref<LaserBeam>> _laserBeams;
    DamageTally _damages;
};

/// Lets the drone go.
class LaserUltimate final : public WindUpUltimate {
    ENGINE_COMPONENT(LaserUltimate)

private:
    void Fire() override;
    bool HoldsFire() const override { return WaitForTutorial(); }
    void StartLasers();

    Ref<LaserBomb> _laserTemplate;
};
