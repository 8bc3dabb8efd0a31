/*
 * Maps the named slots onto one character pointer and two vectors, where place 0 is the first slot
 * of a kind and place 1 the second. `GetItemOnSlot` and `SetItemOnSlot` each hold this mapping and
 * must agree; the equipped checks are built on the getter.
 */
#include "data/user/Loadout.h"

#include "data/GameCatalog.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"

namespace User {
namespace {

constexpr size_t Places = 2;

// A vector shorter than its places reads as null, so a loadout that did not come from
// `CreateEmpty` can be queried too.
template <class Item> std::shared_ptr<Item> EntryOf(const std::vector<std::shared_ptr<Item>>& items, size_t place) {
    return place < items.size() ? items[place] : nullptr;
}

template <class Item> void Put(std::vector<std::shared_ptr<Item>>& items, size_t place,
                               const std::shared_ptr<BaseItem>& item) {
    // Grows the vector and never shrinks it: writing place 1 of an empty one leaves a null at
    // place 0.
    if (items.size() <= place) items.resize(place + 1);
    items[place] = std::dynamic_pointer_cast<Item>(item);
}

} // namespace

std::shared_ptr<Loadout> Loadout::CreateEmpty() {
    auto loadout = std::make_shared<Loadout>();
    loadout->weapons.resize(Places);
    loadout->consumables.resize(Places);
    return loadout;
}

bool Loadout::ContainsItem(UniqueId id) const {
    return std::ranges::any_of(EnumValues<LoadoutSlots>(),
                               [&](LoadoutSlots slot) { return IsEquippedInSlot(id, slot); });
}

std::shared_ptr<BaseItem> Loadout::GetItemOnSlot(LoadoutSlots slot) const {
    switch (slot) {
    case LoadoutSlots::Character: return character;
    case LoadoutSlots::PrimaryWeapon: return EntryOf(weapons, 0);
    case LoadoutSlots::SecondaryWeapon: return EntryOf(weapons, 1);
    case LoadoutSlots::PowerUp1: return EntryOf(consumables, 0);
    case LoadoutSlots::PowerUp2: return EntryOf(consumables, 1);
    }
    return nullptr;
}

void Loadout::SetItemOnSlot(const std::shared_ptr<BaseItem>& item, LoadoutSlots slot) {
    switch (slot) {
    case LoadoutSlots::Character: character = std::dynamic_pointer_cast<CharacterDataItem>(item); break;
    case LoadoutSlots::PrimaryWeapon: Put(weapons, 0, item); break;
    case LoadoutSlots::SecondaryWeapon: Put(weapons, 1, item); break;
    case LoadoutSlots::PowerUp1: Put(consumables, 0, item); break;
    case LoadoutSlots::PowerUp2: Put(consumables, 1, item); break;
    }
}

LoadoutSlots Loadout::ItemEquippedInSlot(UniqueId itemId) const {
    const GameCatalog& catalog = GameCatalog::Get();
    // A weapon's slot follows from its category alone, whether or not it is equipped.
    if (const Ref<WeaponData> weapon = catalog.Weapons().ValueOr(itemId))
        return weapon->Info().category == WeaponCategory::pistol ? LoadoutSlots::SecondaryWeapon
                                                                 : LoadoutSlots::PrimaryWeapon;
    if (catalog.Consumables().Contains(itemId))
        return IsEquippedInSlot(itemId, LoadoutSlots::PowerUp1) ? LoadoutSlots::PowerUp1 : LoadoutSlots::PowerUp2;
    // Any id that is neither a weapon nor a consumable ends here, without a look at the
    // characters.
    return LoadoutSlots::Character;
}

bool Loadout::IsEquippedInSlot(UniqueId id, LoadoutSlots slot) const {
    const auto item = GetItemOnSlot(slot);
    return item && item->GetUniqueId() == id;
}

bool Loadout::IsValid() const {
    return character && EntryOf(weapons, 0);
}

bool Loadout::HasSynergy() const {
    // `IsValid` has to come first: it ensures that the character and `weapons[0]` exist before
    // they are dereferenced.
    return IsValid() && character->Data()->Info().synergyCategory == weapons[0]->Category();
}

} // namespace User
