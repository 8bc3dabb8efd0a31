#pragma once
#include "base/Enum.h"
#include "core/UniqueId.h"

#include <memory>
#include <vector>

class BaseItem;
class CharacterDataItem;
class ConsumableDataItem;
class WeaponDataItem;

namespace User {

enum class LoadoutSlots { Character, PrimaryWeapon, SecondaryWeapon, PowerUp1, PowerUp2 };
ENUM_NAMES(LoadoutSlots, Character, PrimaryWeapon, SecondaryWeapon, PowerUp1, PowerUp2)

/// What a player takes into a match. The items are shared with the inventory, and any of them may be null.
struct Loadout {
    using LoadoutSlots = User::LoadoutSlots;

    std::shared_ptr<CharacterDataItem> character;
    /// Primary, then secondary.
    std::vector<std::shared_ptr<WeaponDataItem>> weapons;
    std::vector<std::shared_ptr<ConsumableDataItem>> consumables;

    /// With its two places for weapons and two for consumables, as all of a player's own have.
    static std::shared_ptr<Loadout> CreateEmpty();

    bool ContainsItem(UniqueId id) const;
    std::shared_ptr<BaseItem> GetItemOnSlot(LoadoutSlots slot) const;
    /// Null, or an item of the wrong kind, empties the slot. Any weapon fits either weapon slot.
    void SetItemOnSlot(const std::shared_ptr<BaseItem>& item, LoadoutSlots slot);
    /// The slot on which an item belongs: a pistol on the secondary, a consumable on the second unless it is on the
    /// first.
    LoadoutSlots ItemEquippedInSlot(UniqueId itemId) const;
    bool IsEquippedInSlot(UniqueId id, LoadoutSlots slot) const;

    /// It has a character and a primary weapon.
    bool IsValid() const;
    /// The primary weapon is of the character's favoured category.
    bool HasSynergy() const;
};

using Loadouts = std::vector<std::shared_ptr<Loadout>>;

} // namespace User
