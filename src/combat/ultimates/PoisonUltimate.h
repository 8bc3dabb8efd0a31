#pragma once
#include "combat/DamageTally.h"
#include "combat/consumables/MolotovFire.h"
#include "combat/ultimates/UltimateObject.h"
#include "combat/ultimates/WindUpUltimate.h"

class PoisonUltimatePropAudioPlayer;

/// A cloud that creeps over the ground and hurts the enemies in it. Each copy grows a grid of its own.
class PoisonGas final : public UltimateObject {
    ENGINE_COMPONENT(PoisonGas)

public:
    /// `damage` is for each second; `duration` counts from when the gas starts to spread.
    void Initialize(PlayerController& caster, float damage, float duration);

    void OnPhysicsStep() override;
    void OnDestroyed() override;
    void WriteSyncState(Engine::NetworkWriter& writer, bool initial) override;
    void ReadSyncState(Engine::NetworkReader& reader, bool initial) override;

private:
    void FindGoodPos(const PlayerController& caster);
    void Spread();
    void CreateFire();
    void Poison();

    MolotovFire::Settings _grid;
    Ref<Engine::SceneObject> _flameGlow;
    Ref<PoisonUltimatePropAudioPlayer> audioPlayer;
    /// How far ahead of the caster it lands, and what it lands on.
    float _positionOffset = 3;
    LayerMask _positionMask;
    /// How far it stays from a wall ahead.
    float _size = 1;
    /// Before the first cell, and between the steps of its spread.
    float _updateStepDelay = 0.5f;

    /// Each second, and each physics step.
    float _damage = 0, _damagePerTick = 0;
    float _duration = 0;
    std::optional<MolotovFire> _molotovFire;
    float _updateStepTimer = 0;
    float _timer = 0;
    DamageTally _damages;
};

/// Drops the cloud.
class PoisonUltimate final : public WindUpUltimate {
    ENGINE_COMPONENT(PoisonUltimate)

private:
    void Fire() override;

    Ref<PoisonGas> _poisonGas;
};
