/*
 * Carries a consumable from the key press to the weapon's return. UseConsumable readies the hands
 * and has the item prepared, through the server when online; ActivateConsumable then releases it,
 * and ConsumableUseConfirmation takes one use off and brings the weapon back after a delay. The
 * uses left are stored on the loadout's items, and the list of tracked consumables keeps an item
 * from being used again while it is still active.
 */
#include "app/App.h"
#include "base/Log.h"
#include "combat/consumables/ConsumableControllerBase.h"
#include "combat/consumables/ConsumableLocalManager.h"
#include "combat/consumables/GameConsumableManager.h"
#include "combat/weapons/WeaponManager.h"
#include "data/items/ConsumableDataItem.h"
#include "data/user/PrivateProfile.h"
#include "match/MatchEvents.h"
#include "player/controller/PlayerController.h"
#include "player/view/PlayerModel.h"

namespace {

// Reports only an item found in the user's own inventory; with no user, nothing is sent.
void ReportUse(UniqueId consumableId) {
    const auto user = App::PrivateUser();
    if (const auto owned = user ? user->Inventory().GetItem<ConsumableDataItem>(consumableId) : nullptr)
        Analytics::ConsumableUsed(*owned);
}

} // namespace

PlayerController::ConsumableItem PlayerController::ConsumableIn(int slot) const {
    const auto loadout = GetLoadout();
    // The slot can come from a client's command, so a number outside the list gives null, just as
    // a missing loadout or an empty slot does.
    if (!loadout || slot < 0 || slot >= std::ssize(loadout->consumables)) return nullptr;
    return loadout->consumables.at(slot);
}

// Confirmations carry an id rather than a slot, hence the search; null means that the selected
// loadout lacks the item.
PlayerController::ConsumableItem PlayerController::FindConsumable(UniqueId id) const {
    if (const auto loadout = GetLoadout())
        for (const ConsumableItem& item : loadout->consumables)
            if (item && item->GetUniqueId() == id) return item;
    return nullptr;
}

void PlayerController::ResetConsumablesSpawnAmount() {
    if (const auto loadout = GetLoadout())
        for (const ConsumableItem& item : loadout->consumables)
            if (item) item->SetSpawnAmount(item->CurrentAttributes().spawnMaxAmount);
}

bool PlayerController::CanUseConsumable(int slot) const {
    const ConsumableItem item = ConsumableIn(slot);
    if (_dead || !item || item->SpawnAmount() <= 0) return false;
    // With 2 uses left, an item is still refused while a tracked consumable has its id. Entries
    // whose controller is gone are passed over, so they block nothing.
    return std::ranges::none_of(_activeConsumables, [&](Ref<ConsumableControllerBase> active) {
        return active && active->ConsumableId() == item->GetUniqueId();
    });
}

void PlayerController::UseConsumable(int slot) {
    // The flag refuses a second use while the first is in hand, and remote copies cannot start one
    // at all.
    if (_isUsingConsumable || !CanUseConsumable(slot) || !(IsLocalPlayer() || isSinglePlayer || _isBot)) return;
    SetLocalConsumable(slot);
    if (IsLocalPlayer())
        CallServer<&PlayerController::CmdPreparePowerUp>(slot);
    else
        PreparePowerUp(slot);
}

void PlayerController::SetLocalConsumable(int slot) {
    _isUsingConsumable = true;
    // With the hands out of view (behind the body, or on the way back to the eyes after a respawn) the item goes out
    // unseen, and the hands come back holding the weapon rather than an item that was never thrown.
    using enum WeaponManager::FirstPersonWeapon;
    _weaponManager->EmptyHands(_consumableLocalManager->HandsInView() ? PutAway : Kept);
    // The item is known to exist, since UseConsumable has just passed it through CanUseConsumable.
    // A caller that skips that check would dereference null here.
    if (!_isBot) _consumableLocalManager->SetActive(*ConsumableIn(slot));
}

void PlayerController::PreparePowerUp(int slot) {
    // Asked again because a client's command arrives here without passing through UseConsumable on
    // this peer.
    if (!CanUseConsumable(slot)) return;
    // Only a player who plays this process has first-person hands, and its own use has seen to them.
    _weaponManager->EmptyHands(WeaponManager::FirstPersonWeapon::Kept);
    GameConsumableManager::Instance()->Prepare(ConsumableIn(slot), this, isSinglePlayer);
}

void PlayerController::PreparePowerUpReceived(UniqueId consumableId) {
    const ConsumableItem item = FindConsumable(consumableId);
    // The local human's hands were already dealt with by SetLocalConsumable when the use began.
    if (IsLocalHuman() || _dead || !item) return;
    _isUsingConsumable = true;
    _weaponManager->EmptyHands();
    Model()->PreparePowerUp(*item);
}

void PlayerController::ActivateConsumable(int slot) {
    // Preparing takes no use off, so the same check still passes here, unless the player has died
    // or the item has become active in the meantime.
    if (CanUseConsumable(slot)) GameConsumableManager::Instance()->Activate(ConsumableIn(slot), this, isSinglePlayer);
}

void PlayerController::ConsumableUseConfirmation(UniqueId consumableId) {
    const ConsumableItem item = FindConsumable(consumableId);
    if (!item) return;
    // The server lowers its own count and stops there; the rest is for show. From 2 uses the count
    // drops to 1, and 1 is what ConsumableUsed reports.
    item->SetSpawnAmount(item->SpawnAmount() - 1);
    if (IsServer()) return;

    StartRoutine(ReequipWeaponAfter(item->Data()->DelayTime()));
    if (!IsLocalHuman()) return Model()->ShootPowerUp(*item);
    ReportUse(consumableId);
    ConsumableUsed.Raise(consumableId, item->SpawnAmount());
}

Routine PlayerController::ReequipWeaponAfter(float seconds) {
    // Cleared before the wait, so the next use need not wait for the weapon to return.
    _isUsingConsumable = false;
    co_await Seconds{seconds};
    if (IsLocalHuman()) _consumableLocalManager->DisableAll();
    // Checked after the wait, because the player may have died during it; the local item is hidden
    // either way.
    if (IsAlive()) _weaponManager->SelectWeapon();
}

void PlayerController::StartTrackConsumable(Ref<ConsumableControllerBase> consumable) {
    _activeConsumables.push_back(consumable);
    ConsumableTrackStarted.Raise(consumable->ConsumableId());
}

void PlayerController::StopTrackConsumable(Ref<ConsumableControllerBase> consumable) {
    // Removed before the event is raised, so a listener that asks CanUseConsumable no longer finds
    // this one in the way.
    std::erase(_activeConsumables, consumable);
    ConsumableTrackStopped.Raise(consumable->ConsumableId());
}

void PlayerController::ShowConsumables() {
    ConsumablesShown.Raise(OffensiveConsumableItem(), DefensiveConsumableItem());
    _consumableLocalManager->CreateConsumables({OffensiveConsumableItem(), DefensiveConsumableItem()});
}

void PlayerController::ShowConsumableTimers() {
    // Listeners to ConsumableTimerChanged must not start or stop tracking from inside the event,
    // since changing the vector would invalidate this loop.
    for (const Ref<ConsumableControllerBase> consumable : _activeConsumables) {
        if (!consumable)
            Log::Debug("destroyed");
        else
            ConsumableTimerChanged.Raise(consumable->ConsumableId(), consumable->Timer());
    }
}
