/*
 * Holds the items by id and passes their own change events on as events of the whole inventory.
 * Amount, ownership and equipped state live in the items, so the methods here set them there and
 * the forwarded events follow from that. `Register` subscribes under `this`, the key by which
 * `Unregister` takes the handlers off again.
 */
#include "data/user/PlayerInventory.h"

#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"

namespace User {

void PlayerInventory::Register(const std::shared_ptr<BaseItem>& item) {
    // The first item under an id stays, and its handlers are not attached twice.
    if (_items.Contains(item->GetUniqueId())) return;
    item->AmountChanged.Add(this, [this](BaseItem& changed) { ItemAmountChanged.Raise(changed); });
    item->OwnedChanged.Add(this, [this](BaseItem& changed) { ItemOwnedChanged.Raise(changed); });
    item->IsNewChanged.Add(this, [this](BaseItem& changed) { ItemIsNewChanged.Raise(changed); });
    item->ItemSkinChanged.Add(this, [this](BaseItem& changed) { ItemSkinChanged.Raise(changed); });
    item->EquippedChanged.Add(this, &PlayerInventory::OnEquippedChanged);
    _items.Set(item->GetUniqueId(), item);
}

void PlayerInventory::Unregister(const BaseItem& item) {
    // The handlers sit on the held item, and the argument may be another object with the same id.
    const auto held = GetItem(item.GetUniqueId());
    if (!held) return;
    for (auto* event : {&held->AmountChanged, &held->OwnedChanged, &held->IsNewChanged, &held->ItemSkinChanged,
                        &held->EquippedChanged})
        event->RemoveAll(this);
    _items.Remove(held->GetUniqueId());
}

bool PlayerInventory::Add(UniqueId itemId, int amount) {
    const auto item = GetItem(itemId);
    if (!item || amount <= 0) return false;
    item->SetAmount(item->Amount() + amount);
    const bool unlocks = !item->Owned();
    if (unlocks) {
        item->SetOwned(true);
        item->SetIsNew(true);
    }
    // Written at every grant: true when this one unlocked the item, and back to false at the next.
    item->SetIsNewAndFirstTime(unlocks);
    return true;
}

bool PlayerInventory::Remove(UniqueId itemId, int amount) {
    const auto item = GetItem(itemId);
    // Takes all or nothing: asking for 5 of 3 returns false and leaves 3.
    if (!item || amount <= 0 || item->Amount() < amount) return false;
    item->SetAmount(item->Amount() - amount);
    return true;
}

template <class Item> PlayerInventory::List<Item> PlayerInventory::Select(bool (BaseItem::*flag)() const) const {
    List<Item> selected;
    for (const auto& item : _items.Values()) {
        auto typed = std::dynamic_pointer_cast<Item>(item);
        // A null `flag` selects every item of the type.
        if (typed && (!flag || std::invoke(flag, item))) selected.push_back(std::move(typed));
    }
    return selected;
}

PlayerInventory::List<WeaponDataItem> PlayerInventory::GetAllWeapons() const {
    return Select<WeaponDataItem>();
}

PlayerInventory::List<CharacterDataItem> PlayerInventory::GetAllCharacters() const {
    return Select<CharacterDataItem>();
}

PlayerInventory::List<ConsumableDataItem> PlayerInventory::GetAllConsumables() const {
    return Select<ConsumableDataItem>();
}

PlayerInventory::List<WeaponDataItem> PlayerInventory::EquippedWeapons() const {
    return Select<WeaponDataItem>(&BaseItem::Equipped);
}

PlayerInventory::List<CharacterDataItem> PlayerInventory::OwnedCharacters() const {
    return Select<CharacterDataItem>(&BaseItem::Owned);
}

PlayerInventory::List<ConsumableDataItem> PlayerInventory::EquippedConsumables() const {
    return Select<ConsumableDataItem>(&BaseItem::Equipped);
}

void PlayerInventory::SwitchWeaponForCategory(const WeaponDataItem& item) {
    for (const auto& weapon : GetAllWeapons())
        if (weapon->Category() == item.Category()) weapon->SetEquipped(weapon->GetUniqueId() == item.GetUniqueId());
}

// When a weapon that was switched off reports its own change, the `Equipped` test keeps it from
// starting another switch. `ItemEquipped` is raised for unequipping too, and for items other than
// weapons.
void PlayerInventory::OnEquippedChanged(BaseItem& item) {
    const auto* weapon = dynamic_cast<const WeaponDataItem*>(&item);
    // Done before the event below, so that its listeners find the other weapons of the category
    // already switched off.
    if (weapon && weapon->Equipped()) SwitchWeaponForCategory(*weapon);
    ItemEquipped.Raise(item);
}

} // namespace User
