#pragma once
#include "base/OrderedMap.h"
#include "data/items/BaseItem.h"

class CharacterDataItem;
class ConsumableDataItem;
class WeaponDataItem;

namespace User {

/// A record for every weapon, character and consumable, owned or not. It passes their events on, and keeps at most one
/// weapon of each category equipped. Its lists are in the order of registration.
class PlayerInventory final : public Tracked {
public:
    template <class Item> using List = std::vector<std::shared_ptr<Item>>;

    Event<BaseItem&> ItemAmountChanged, ItemOwnedChanged, ItemIsNewChanged, ItemSkinChanged;
    /// Also for an item that is no longer equipped.
    Event<BaseItem&> ItemEquipped;

    const OrderedMap<UniqueId, std::shared_ptr<BaseItem>>& Items() const { return _items; }
    /// A second record with the same id is ignored.
    void Register(const std::shared_ptr<BaseItem>& item);
    void Unregister(const BaseItem& item);

    /// Adds cards, which unlock an item that was not owned. These two return false, and change nothing, for an unknown
    /// id or an amount below 1.
    bool Add(UniqueId itemId, int amount);
    bool Remove(UniqueId itemId, int amount);

    /// Null for an unknown id.
    std::shared_ptr<BaseItem> GetItem(UniqueId itemId) const { return _items.ValueOr(itemId); }
    /// Throws `InvalidCast` when the record is of another kind.
    template <class Item> std::shared_ptr<Item> GetItem(UniqueId itemId) const {
        const auto item = GetItem(itemId);
        auto typed = std::dynamic_pointer_cast<Item>(item);
        if (item && !typed) throw Error(ErrorKind::InvalidCast, "Item " + itemId.ToString() + " is of another kind");
        return typed;
    }

    List<WeaponDataItem> GetAllWeapons() const;
    List<CharacterDataItem> GetAllCharacters() const;
    List<ConsumableDataItem> GetAllConsumables() const;
    List<WeaponDataItem> EquippedWeapons() const;
    List<CharacterDataItem> OwnedCharacters() const;
    List<ConsumableDataItem> EquippedConsumables() const;

    /// Leaves this weapon the only equipped one of its category.
    void SwitchWeaponForCategory(const WeaponDataItem& item);

private:
    template <class Item> List<Item> Select(bool (BaseItem::*flag)() const = nullptr) const;
    void OnEquippedChanged(BaseItem& item);

    OrderedMap<UniqueId, std::shared_ptr<BaseItem>> _items;
};

} // namespace User
