/*
 * Spreads the item's healing over its duration. Initialize turns the total into a share for one
 * physics step, and Act hands out that share while the caster lives.
 */
#include "combat/consumables/MedKitGFXController.h"

#include "base/Fields.h"
#include "data/items/ConsumableDataItem.h"
#include "engine/scene/Time.h"
#include "player/controller/PlayerController.h"
#include "player/health/Health.h"
#include "presentation/audio/ConsumablePropAudio.h"

DESCRIBE(MedKitGFXController, FIELDS(_audioPlayer))

void MedKitGFXController::Initialize(const ConsumableDataItem& item, PlayerController& caster) {
    AttachedConsumable::Initialize(item, caster);
    const ConsumableParams& params = item.CurrentAttributes();
    // An item of 50 hp over 5 seconds, with a step of 0.02 seconds, restores 0.2 per call of Act.
    _addHealthByFixedUpdate = params.hp / params.duration * Engine::Time::PhysicsStepLength;
}

void MedKitGFXController::Act(PlayerController& caster) {
    if (caster.GetHealth()->IsAlive()) caster.GetHealth()->Restore(_addHealthByFixedUpdate, true, 0);
}

void MedKitGFXController::ShowToOthers(PlayerController& caster) {
    AttachedConsumable::ShowToOthers(caster);
    _audioPlayer->Use();
}
