#pragma once
#include "combat/consumables/ConsumableControllerBase.h"
#include "combat/consumables/ConsumableFPFXs.h"

namespace Engine {
class ParticleSystem;
}

/// A consumable that stays with its caster, and ends early when the caster dies or leaves. The caster sees an effect
/// on the HUD; the others see the object.
class AttachedConsumable : public ConsumableControllerBase {
    ENGINE_COMPONENT(AttachedConsumable)

public:
    void OnPhysicsStep() final;
    void OnLateFrame() final;

    using ScreenEffect = ConsumableFPFXs::ConsumableFPFXType;

    /// The caster's own view begins or ends an effect over the screen.
    static inline Event<ScreenEffect, bool> ScreenEffectShown;

protected:
    void Initialize(const ConsumableDataItem& item, PlayerController& caster) override;
    void WillDestroy(bool isQuitting) override;

    /// One physics step on the server or offline, while it lasts.
    virtual void Act(PlayerController& /*caster*/) {}
    virtual ScreenEffect GetScreenEffect() const = 0;
    /// Begins what the caster sees, or what the others see and hear.
    virtual void ShowToCaster(PlayerController& caster);
    virtual void ShowToOthers(PlayerController& caster);

private:
    void SetupVisual() final { PerformSetLocalLook(); }
    void PerformSetLocalLook();
    /// Ends what the caster sees, or lets the others' effect fade out.
    void PerformFinishFieldEffect();
    void SetScreenEffect(bool shown) const;

    /// What the others see. It lingers for a moment after the end.
    Ref<Engine::ParticleSystem> _particle;

    bool _isLocalPlayer = false;
};
