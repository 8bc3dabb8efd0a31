#pragma once
#include "core/Team.h"
#include "engine/math/Color.h"
#include "engine/net/NetworkedComponent.h"
#include "engine/physics/ContactListener.h"

class CaptureTheFlag;
class FlagReferences;
class FlagSpawn;
class PlayerController;
class WorldToScreenHudItem;

/// A team's flag. It is at home, carried by an enemy, or lies where its carrier fell until someone touches it.
class FlagObjective final : public Engine::NetworkedComponent, public Engine::ContactListener {
    ENGINE_COMPONENT(FlagObjective)

public:
    Team GetTeam() const { return _team; }
    Ref<PlayerController> Holder() const { return _holder; }
    bool InSpawn() const { return _inSpawn; }
    /// It is being carried.
    bool Captured() const { return _captured; }
    Vector3 SpawnPosition() const { return _spawnPosition; }

    /// Where the match is decided. `objective` is the enemy's base, to which they must carry it.
    void Init(FlagSpawn& spawn, FlagSpawn& objective, CaptureTheFlag& controller);
    /// Takes it from its carrier and puts it back home.
    void FlagCaptured();
    /// Its carrier stands in their base, but their own flag is away.
    void NeedToRecoverFlag();

    void OnStarted() override;
    void OnLateFrame() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;
    void OnTriggerEntered(Engine::Collider& other) override;
    void WriteSyncState(Engine::NetworkWriter& writer, bool initial) override;
    void ReadSyncState(Engine::NetworkReader& reader, bool initial) override;

private:
    void Take(PlayerController& player);
    void Recover(PlayerController& player);
    void HolderDied();
    void PlayerLeft(Ref<PlayerController> player);
    void ResetHolder();
    void SetAtHome();
    bool CheckIfInsideObjective() const;
    /// Puts it on its carrier's back, or where the carrier is on a match server.
    void FollowHolder();
    void ClearClothSimulation();

    // Every copy runs these: the authority's directly, a client's by remote call.
    void DropFlag(Vector3 position);
    void RpcFlagStolen(uint32_t holderId);
    void RpcFlagDropped(Vector3 position);
    void RpcFlagRecovered();
    void RpcFlagCaptured();
    void RpcNeedToRecoverFlag();

    void LocalPlayerSet(Ref<PlayerController> player);

    /// The template of the visible model.
    Ref<FlagReferences> _flagTemplate;
    Ref<WorldToScreenHudItem> _hudItem;
    Color _blueIcon, _redIcon;
    Ref<Engine::Collider> _collider;

    Ref<FlagReferences> _model;
    Team _team = Team::A;
    Vector3 _spawnPosition;
    bool _inSpawn = true, _captured = false;
    Ref<PlayerController> _holder;
    uint32_t _holderId = 0;
    Ref<FlagSpawn> _objective;
    Ref<CaptureTheFlag> _ctfController;
};
