/*
 * Flattens a profile's loadouts into one list for each kind of item, and looks up a weapon in such
 * a list. The lists are built anew on each call but share their items with the loadouts, so
 * changing an item changes the profile's own.
 */
#include "data/user/PublicProfile.h"

#include "data/items/WeaponDataItem.h"

namespace User {

std::vector<std::shared_ptr<CharacterDataItem>> PublicProfile::GetAllCharacctersInLoadouts() const {
    std::vector<std::shared_ptr<CharacterDataItem>> characters;
    for (const auto& loadout : loadouts) characters.push_back(loadout->character);
    return characters;
}

std::vector<std::shared_ptr<WeaponDataItem>> PublicProfile::GetAllWeaponsInLoadouts() const {
    std::vector<std::shared_ptr<WeaponDataItem>> weapons;
    for (const auto& loadout : loadouts) std::ranges::copy(loadout->weapons, std::back_inserter(weapons));
    return weapons;
}

std::vector<std::shared_ptr<ConsumableDataItem>> PublicProfile::GetAllConsumablesInLoadouts() const {
    std::vector<std::shared_ptr<ConsumableDataItem>> consumables;
    for (const auto& loadout : loadouts) std::ranges::copy(loadout->consumables, std::back_inserter(consumables));
    return consumables;
}

std::shared_ptr<WeaponDataItem> PublicProfile::GetWeaponInLoadouts(UniqueId id) const {
    // Empty slots are in this list as null, so the pointer has to be tested before its id is read.
    for (const auto& weapon : GetAllWeaponsInLoadouts())
        if (weapon && weapon->GetUniqueId() == id) return weapon;
    return nullptr;
}

} // namespace User
