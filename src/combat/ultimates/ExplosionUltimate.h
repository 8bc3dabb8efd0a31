#pragma once
#include "combat/ultimates/BlowUltimate.h"
#include "combat/ultimates/UltimateObject.h"

namespace Engine {
class Renderer;
}

/// The ball of fire, one unit across: it pulses at its caster until it is released, then grows over the whole range.
class ExplosionDisplacement final : public UltimateObject {
    ENGINE_COMPONENT(ExplosionDisplacement)

public:
    void Init(PlayerController& caster);
    /// Releases it, on every copy.
    void Activate();

    void OnPhysicsStep() override;
    void WriteSyncState(Engine::NetworkWriter& writer, bool initial) override;
    void ReadSyncState(Engine::NetworkReader& reader, bool initial) override;
    float SyncInterval() const override { return 0.5f; }

private:
    void Reset();
    void RpcActivate();
    void Pulse();
    void SetChannelFactor(Vector4 factor);

    float _startScale = 0.2f;
    Ref<Engine::Renderer> _renderer;
    /// The effect of the release.
    Ref<Engine::SceneObject> _burst;

    float _radius = 0;
    bool _waiting = true;
    /// Seconds since the release.
    float _timer = 0;
};

/// Blasts the enemies all around the hero.
class ExplosionUltimate final : public BlowUltimate {
    ENGINE_COMPONENT(ExplosionUltimate)

public:
    void Activate() override;
    void PlayerDied() override;

private:
    void Fire() override;

    Ref<ExplosionDisplacement> _shockwave;

    Ref<ExplosionDisplacement> _explosion;
};
