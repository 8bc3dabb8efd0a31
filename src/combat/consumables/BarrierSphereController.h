#pragma once
#include "combat/consumables/AttachedConsumable.h"

namespace Engine {
class Renderer;
}
class ShieldPropAudioPlayer;

/// Takes a share of every hit on its caster out of a pool, which also drains over the item's duration.
class BarrierSphereController final : public AttachedConsumable {
    ENGINE_COMPONENT(BarrierSphereController)

private:
    void Initialize(const ConsumableDataItem& item, PlayerController& caster) override;
    void Act(PlayerController& caster) override;
    float ComputeLifeTime() override { return Math::Clamp01(currentHp / totalHp); }
    void Shutdown() override;
    void WillDestroy(bool isQuitting) override;
    void OnPlayerDamageTaken(Vector3 from, float damageTaken, float damagePower, float percent);

    ScreenEffect GetScreenEffect() const override { return ScreenEffect::Shield; }
    void ShowToOthers(PlayerController& caster) override;
    void PerformShieldHit() { StartRoutine(ShieldHit()); }
    Routine ShieldHit();

    /// The sphere that the others see, and its renderer.
    Ref<Engine::SceneObject> _shield3rd;
    Ref<Engine::Renderer> _shieldMat;
    /// How far the sphere swells: x at rest, y when hit.
    Vector2 _offset;
    Ref<ShieldPropAudioPlayer> audioPlayer;

    float totalHp = 1, currentHp = 1;
    /// The share of each hit that it takes.
    float protectionLevel = 0;
    float subtractHealthPerTick = 0;
};
