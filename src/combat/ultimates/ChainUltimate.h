#pragma once
#include "combat/ultimates/TeamMasks.h"
#include "combat/ultimates/Ultimate.h"
#include "combat/ultimates/UltimateObject.h"
#include "engine/math/Curve.h"

class ChainLinkSpawner;

/// Flies the prop of the caster's view, the hook, to each target. It lasts as long as the ultimate.
class ChainModel final : public UltimateObject {
    ENGINE_COMPONENT(ChainModel)

public:
    void Init(PlayerController& caster);
    /// On every copy.
    void ThrowChain(float time, Damageable& target);

    void OnFrame() override;
    void OnDestroyed() override;
    void WriteSyncState(Engine::NetworkWriter& writer, bool initial) override;
    void ReadSyncState(Engine::NetworkReader& reader, bool initial) override;
    float SyncInterval() const override { return 0.5f; }

private:
    void SetUpView();
    void RpcThrowChain(float time, uint32_t netId);
    void ShowThrow(float time, Ref<Engine::SceneObject> target);

    /// The hook's place over a throw, from the hand at 0 to the target at 1.
    Curve _chainMovement;

    Ref<ChainLinkSpawner> _chainLink;
    Ref<Engine::SceneObject> _ultObject, _hand;
    Vector3 _ultStartLocalPos;
    /// Empty between throws.
    Ref<Engine::SceneObject> _target;
    float _timer = 0, _throwTime = 0;
};

/// For the hero's duration, throws a chain at whichever enemy is under the crosshair.
class ChainUltimate final : public Ultimate {
    ENGINE_COMPONENT(ChainUltimate)

public:
    void UpdateUltimate() override;
    void Activate() override;
    void PlayerDied() override;

    void OnDestroyed() override { RemoveChain(); }

private:
    Ref<Damageable> FindTarget() const;
    void ThrowChain(Damageable& target);
    Routine Ended();
    void RemoveChain();

    TeamMasks _masks;
    /// How long a throw takes.
    float _throwingDelay = 0;
    Ref<ChainModel> _chainTemplate;

    Ref<ChainModel> _chain;
    bool _throwing = false;
    /// When the last throw began.
    float _throwTime = 0;
};
