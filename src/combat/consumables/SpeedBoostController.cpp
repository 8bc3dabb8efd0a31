/*
 * Holds the caster's speed multiplier at _speedIncrease for as long as the consumable exists. It
 * is applied in Initialize and again where the boost is shown to the caster, and WillDestroy sets
 * it back to 1.
 */
#include "combat/consumables/SpeedBoostController.h"

#include "base/Fields.h"
#include "player/controller/PlayerController.h"
#include "presentation/audio/ConsumablePropAudio.h"

DESCRIBE(SpeedBoostController, FIELDS(_speedIncrease, _audioPlayer))

void SpeedBoostController::Initialize(const ConsumableDataItem& item, PlayerController& caster) {
    AttachedConsumable::Initialize(item, caster);
    caster.SetMoveSpeedMultiplier(_speedIncrease);
}

void SpeedBoostController::ShowToCaster(PlayerController& caster) {
    AttachedConsumable::ShowToCaster(caster);
    caster.SetMoveSpeedMultiplier(_speedIncrease);
}

void SpeedBoostController::ShowToOthers(PlayerController& caster) {
    AttachedConsumable::ShowToOthers(caster);
    _audioPlayer->Use();
}

void SpeedBoostController::WillDestroy(bool isQuitting) {
    AttachedConsumable::WillDestroy(isQuitting);
    // Skipped when quitting or when the owner is already gone.
    if (const Ref<PlayerController> caster = isQuitting ? nullptr : GetOwner()) caster->SetMoveSpeedMultiplier(1);
}
