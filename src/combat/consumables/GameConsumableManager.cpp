/*
 * Takes a use of an item from its announcement to an object in the match. Prepare tells the
 * clients, or the caster directly when this isn't an online server, marks the hands as busy and
 * starts ActivateDelayed, which waits out the item's delay and calls Activate. Activate creates
 * the object, and the consumable itself later reports through the Register and Unregister methods,
 * which raise the events.
 */
#include "combat/consumables/GameConsumableManager.h"

#include "base/Fields.h"
#include "combat/consumables/ConsumableControllerBase.h"
#include "core/Constants.h"
#include "data/items/ConsumableDataItem.h"
#include "engine/scene/Time.h"
#include "match/network/MultiplayerManager.h"
#include "match/network/NetworkUserProfile.h"
#include "player/controller/PlayerController.h"
#include "player/health/Owner.h"

using namespace Engine;

DESCRIBE(GameConsumableManager)

namespace {
/// How long the caster's hands stay busy after the activation.
constexpr float RecoverySeconds = 0.5f;

bool IsAlive(Ref<PlayerController> player) {
    return player && player->IsAlive();
}
} // namespace

void GameConsumableManager::Prepare(std::shared_ptr<ConsumableDataItem> item, Ref<PlayerController> caster,
                                    bool isSinglePlayer) {
    if (!IsAlive(caster)) return;
    const UniqueId id = item->GetUniqueId();
    if (caster->IsServer() && !isSinglePlayer) {
        if (!caster->IsBot()) caster->UserProfile()->AddToPlayerUsedConsumables(id, 1);
        NetworkManager::Server().SendToAll(Constants::NetworkMessages::MsgPreparePowerUp,
                                           PreparePowerUpMessage{caster->NetworkObjectId(), id});
    } else {
        caster->PreparePowerUpReceived(id);
    }
    caster->SetIsUsingConsumable(true);
    StartRoutine(ActivateDelayed(std::move(item), caster, isSinglePlayer));
}

// The item and the caster are passed by value because the routine runs on after Prepare has
// returned; references to its parameters would dangle.
Routine GameConsumableManager::ActivateDelayed(std::shared_ptr<ConsumableDataItem> item, Ref<PlayerController> caster,
                                               bool isSinglePlayer) {
    float elapsed = 0;
    while (elapsed < item->Data()->DelayTime()) {
        // Checked on each pass; a caster found dead or gone stops the routine before anything is
        // created.
        if (!IsAlive(caster)) co_return;
        elapsed += Time::Delta();
        co_await NextFrame{};
    }
    Activate(item, caster, isSinglePlayer);
    co_await Seconds{RecoverySeconds};
    // Checked again, because the caster may have gone during the recovery wait.
    if (IsAlive(caster)) caster->SetIsUsingConsumable(false);
}

Ref<ConsumableControllerBase> GameConsumableManager::Activate(const std::shared_ptr<ConsumableDataItem>& item,
                                                              Ref<PlayerController> caster, bool isSinglePlayer) {
    if (!caster) return nullptr;
    const Ref<SceneObject> object = Instantiate(item->Data()->ConsumableTemplate());
    object->AddComponent<Owner>()->SetOwner(caster, item->GetUniqueId());
    const Ref<ConsumableControllerBase> controller = object->GetComponent<ConsumableControllerBase>();
    controller->Activate(*item, *caster);
    // Activate comes before Spawn, since the first state sent to clients carries the owner, team
    // and item id that it sets.
    if (caster->IsServer() && !isSinglePlayer) NetworkManager::Server().Spawn(object);
    return controller;
}

void GameConsumableManager::RegisterActiveConsumable(ConsumableControllerBase& consumable) const {
    ActivateConsumable.Raise(consumable);
}

void GameConsumableManager::UnregisterActiveConsumable(ConsumableControllerBase& consumable) const {
    DeactivateConsumable.Raise(consumable);
}
