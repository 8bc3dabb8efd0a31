#pragma once
#include "combat/consumables/AttachedConsumable.h"

class SpeedBoostPropAudioPlayer;

/// Quickens its caster: where the movement is decided, and on the caster's client, which predicts it.
class SpeedBoostController final : public AttachedConsumable {
    ENGINE_COMPONENT(SpeedBoostController)

private:
    void Initialize(const ConsumableDataItem& item, PlayerController& caster) override;
    ScreenEffect GetScreenEffect() const override { return ScreenEffect::SpeedBoost; }
    void ShowToCaster(PlayerController& caster) override;
    void ShowToOthers(PlayerController& caster) override;
    void WillDestroy(bool isQuitting) override;

    float _speedIncrease = 1.5f;
    Ref<SpeedBoostPropAudioPlayer> _audioPlayer;
};
