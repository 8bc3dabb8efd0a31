/*
 * Declares a healing consumable that plugs into the hooks of AttachedConsumable: Initialize fixes
 * the share and Act pays it out.
 */
#pragma once
#include "combat/consumables/AttachedConsumable.h"

class MedPackPropAudioPlayer;

/// Heals its caster evenly over its lifetime.
class MedKitGFXController final : public AttachedConsumable {
    ENGINE_COMPONENT(MedKitGFXController)

private:
    void Initialize(const ConsumableDataItem& item, PlayerController& caster) override;
    void Act(PlayerController& caster) override;
    ScreenEffect GetScreenEffect() const override { return ScreenEffect::Healing; }
    void ShowToOthers(PlayerController& caster) override;

    Ref<MedPackPropAudioPlayer> _audioPlayer;

    // Set in Initialize; until then an Act would restore nothing.
    float _addHealthByFixedUpdate = 0;
};
