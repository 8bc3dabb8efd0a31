/*
 * Puts items into the player's loadouts and looks through those loadouts for advice on upgrades
 * and better weapons. A choice by the player is a swap: the loadout that held the item first
 * receives what was on the wanted slot, and then the item takes that slot.
 * CanSetItemOnSlotInLoadout rehearses such a swap on copies, whereas AutoEquipLoadout fills slots
 * from the server's answer and takes nothing from other loadouts. The advice methods gather
 * equipped items in loadout order, so an earlier loadout takes precedence.
 */
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "server/api/ItemResponses.h"

namespace User {
namespace {

template <class Item> using List = PlayerInventory::List<Item>;

// The list is const but its loadouts can be changed, because it holds pointers. An index of -1
// becomes a huge size_t, so at() throws for it as well.
Loadout& At(const Loadouts& loadouts, int index) {
    return *loadouts.at(static_cast<size_t>(index));
}

/// Where `holder` has the item. Any weapon fits either weapon slot, so a weapon is looked for where it is rather than
/// where its category belongs: a rifle moved out of a secondary slot must not stay there too.
LoadoutSlots SlotHolding(const Loadout& holder, UniqueId itemId) {
    for (const LoadoutSlots slot : EnumValues<LoadoutSlots>())
        if (holder.IsEquippedInSlot(itemId, slot)) return slot;
    // Reached when no single slot reports the item; the loadout then names the slot itself.
    return holder.ItemEquippedInSlot(itemId);
}

/// Puts what `target` has on `slot` where `holder` has the item.
void HandOver(Loadout& holder, UniqueId itemId, const Loadout& target, LoadoutSlots slot) {
    // This must run before the target's slot is overwritten, since it reads what is there. It also
    // works within one loadout: with a pistol as primary and a rifle as secondary, moving the
    // rifle to primary first puts the pistol on the secondary slot.
    holder.SetItemOnSlot(target.GetItemOnSlot(slot), SlotHolding(holder, itemId));
}

// A short list gives an empty id, which AutoEquipItem skips: with one weapon in the answer, the
// secondary slot stays as it is.
template <class Entry> UniqueId IdAt(const std::vector<Entry>& entries, size_t place) {
    return place < entries.size() ? entries[place].itemId : UniqueId::Empty;
}

// The member pointer chooses which list of each loadout is read. An item held by two loadouts is
// gathered twice.
template <class Item> List<Item> Gather(const Loadouts& loadouts, List<Item> Loadout::* items) {
    List<Item> gathered;
    for (const auto& loadout : loadouts)
        for (const auto& item : (*loadout).*items)
            if (item) gathered.push_back(item);
    return gathered;
}

// Dereferences each item it tests, so the list must hold no null; the getters that feed it leave
// empty slots out.
template <class Item> std::shared_ptr<Item> FirstUpgradable(const List<Item>& items) {
    const auto found = std::ranges::find_if(items, [](const auto& item) { return item->CanUpgradeWithItemsAndSoft(); });
    return found == items.end() ? nullptr : *found;
}

} // namespace

void PrivateProfile::UpdateLoadout(int loadoutIndex) const {
    if (loadoutIndex < std::ssize(_loadouts)) LoadoutChanged.Raise(loadoutIndex);
}

int PrivateProfile::ItemEquippedInLoadout(UniqueId id) const {
    for (int index = 0; index < std::ssize(_loadouts); ++index)
        if (At(_loadouts, index).ContainsItem(id)) return index;
    return -1;
}

bool PrivateProfile::CanSetItemOnSlotInLoadout(const std::shared_ptr<BaseItem>& item, LoadoutSlots slot,
                                               int loadoutIndex) const {
    const UniqueId itemId = Require(item).GetUniqueId();
    Loadouts trial;
    std::shared_ptr<Loadout> lastHolder;
    for (const auto& loadout : _loadouts) {
        // The copies take the swap, so the real loadouts stay untouched and no event is raised.
        trial.push_back(std::make_shared<Loadout>(*loadout));
        if (loadout->ContainsItem(itemId)) lastHolder = trial.back();
    }
    // An item that no loadout holds is taken from nobody, so there is no swap to rehearse.
    if (!lastHolder) return true;

    Loadout& target = At(trial, loadoutIndex);
    HandOver(*lastHolder, itemId, target, slot);
    target.SetItemOnSlot(item, slot);
    // One valid loadout is enough, and it need not be the target: the swap may spoil one of two
    // loadouts as long as the other is still valid.
    return std::ranges::any_of(trial, &Loadout::IsValid);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): by value, since it may be one that the call replaces
void PrivateProfile::SetItemOnSlotInLoadout(std::shared_ptr<BaseItem> item, LoadoutSlots slot, int loadoutIndex) {
    // Looked up first, so that a bad index throws before a loadout has changed.
    Loadout& target = At(_loadouts, loadoutIndex);
    // Found before the swap, because afterwards the item is in the target; the event below needs
    // the earlier place.
    const int holder = ItemEquippedInLoadout(Require(item).GetUniqueId());
    if (holder != -1) {
        HandOver(At(_loadouts, holder), item->GetUniqueId(), target, slot);
        UpdateLoadout(holder);
    }
    target.SetItemOnSlot(item, slot);
    UpdateLoadout(loadoutIndex);
    EventItemEquippedInLoadout.Raise(*item, loadoutIndex, slot, holder);
    EventLoadoutSlotChanged.Raise(loadoutIndex, slot);
}

bool PrivateProfile::AutoEquipLoadout(int loadoutIndex, const HandlerResponses::LoadoutResponse& loadout) {
    bool changed = AutoEquipItem(loadoutIndex, loadout.character.itemId, LoadoutSlots::Character);
    // The operator |= does not short-circuit, so the remaining slots are still tried after one has
    // changed. Listeners then get a single LoadoutChanged for the whole set.
    changed |= AutoEquipItem(loadoutIndex, IdAt(loadout.weapons, 0), LoadoutSlots::PrimaryWeapon);
    changed |= AutoEquipItem(loadoutIndex, IdAt(loadout.weapons, 1), LoadoutSlots::SecondaryWeapon);
    changed |= AutoEquipItem(loadoutIndex, IdAt(loadout.consumables, 0), LoadoutSlots::PowerUp1);
    changed |= AutoEquipItem(loadoutIndex, IdAt(loadout.consumables, 1), LoadoutSlots::PowerUp2);
    if (changed) UpdateLoadout(loadoutIndex);
    return changed;
}

bool PrivateProfile::AutoEquipItem(int loadoutIndex, UniqueId itemId, LoadoutSlots slot) {
    Loadout& target = At(_loadouts, loadoutIndex);
    // An item already in this loadout stays on its slot, even if the server suggests another one.
    if (itemId.IsEmpty() || target.ContainsItem(itemId)) return false;
    EventLoadoutSlotChanged.Raise(loadoutIndex, slot);
    target.SetItemOnSlot(_inventory.GetItem(itemId), slot);
    VisualizeItem(itemId);
    SetItemAsSeen(itemId);
    return true;
}

void PrivateProfile::VisualizeItem(UniqueId itemId) const {
    if (!itemId.IsEmpty()) PlayerServices::Current().VisualizeItem(itemId);
}

void PrivateProfile::SetItemAsSeen(UniqueId itemId) {
    // An id without a record is ignored.
    if (const auto item = _inventory.GetItem(itemId)) item->SetIsNew(false);
}

List<WeaponDataItem> PrivateProfile::GetEquippedWeapons() const {
    return Gather(_loadouts, &Loadout::weapons);
}

List<CharacterDataItem> PrivateProfile::GetEquippedCharacters() const {
    List<CharacterDataItem> characters;
    // A loadout has a single character rather than a list, so Gather does not fit here.
    for (const auto& loadout : _loadouts)
        if (loadout->character) characters.push_back(loadout->character);
    return characters;
}

List<ConsumableDataItem> PrivateProfile::GetEquippedConsumables() const {
    return Gather(_loadouts, &Loadout::consumables);
}

std::shared_ptr<WeaponDataItem> PrivateProfile::GetUpgradableWeaponAdvice() const {
    return FirstUpgradable(GetEquippedWeapons());
}

std::shared_ptr<CharacterDataItem> PrivateProfile::GetUpgradableCharAdvice() const {
    return FirstUpgradable(GetEquippedCharacters());
}

std::shared_ptr<ConsumableDataItem> PrivateProfile::GetUpgradableConsumableAdvice() const {
    return FirstUpgradable(GetEquippedConsumables());
}

PrivateProfile::WeaponAdvice PrivateProfile::GetBetterWeaponAdvice() const {
    List<WeaponDataItem> spares = _inventory.GetAllWeapons();
    // What remains is owned and in no loadout, so taking the advice never requires a swap.
    std::erase_if(spares,
                  [&](const auto& weapon) { return !weapon->Owned() || WillSwapItemWithOtherLoadout(*weapon); });
    for (const auto& equipped : GetEquippedWeapons()) {
        // The search runs from the back, so the last registered match is taken, whatever its
        // margin: for an equipped level 3 and spares of its category at levels 4, 6 and 5, the
        // result is the level 5 one.
        const auto better = std::find_if(spares.rbegin(), spares.rend(), [&](const auto& spare) {
            return spare->Category() == equipped->Category() && spare->GetCurrentLevel() > equipped->GetCurrentLevel();
        });
        if (better != spares.rend()) return {equipped, *better};
    }
    return {};
}

} // namespace User
