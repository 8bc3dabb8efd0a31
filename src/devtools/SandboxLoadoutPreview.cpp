/*
 * Fills a fixed set of loadout widgets once, from a routine that waits until a user with at least
 * one loadout is there. Each slot's item is cast to the type that its widget expects, and the flag
 * behind Shown is set when all are done.
 */
#include "devtools/SandboxLoadoutPreview.h"

#include "app/App.h"
#include "base/Fields.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/Loadout.h"
#include "data/user/PrivateProfile.h"
#include "progression/leagues/LeagueScreen.h"
#include "ui/inventory/WeaponList.h"
#include "ui/loadout/LoadoutMenuItem.h"
#include "ui/matchmaking/SquadRows.h"

using User::LoadoutSlots;

DESCRIBE(SandboxLoadoutPreview, FIELDS(_primary, _secondary, _powerUp, _primaryCell, _unlockedHero, _unlockedWeapon),
         PROPERTIES(Shown))

Routine SandboxLoadoutPreview::ShowOnceLoggedIn() {
    while (!App::PrivateUser() || App::PrivateUser()->GetLoadouts().empty()) co_await NextFrame{};
    const auto& loadout = *App::PrivateUser()->GetLoadouts().front();
    const auto weaponOn = [&](LoadoutSlots slot) {
        // An empty slot, or an item of another type, gives null here.
        return std::dynamic_pointer_cast<WeaponDataItem>(loadout.GetItemOnSlot(slot));
    };
    _primary->Setup(weaponOn(LoadoutSlots::PrimaryWeapon));
    _secondary->Setup(weaponOn(LoadoutSlots::SecondaryWeapon));
    _powerUp->Setup(std::dynamic_pointer_cast<ConsumableDataItem>(loadout.GetItemOnSlot(LoadoutSlots::PowerUp1)));
    // The rows above are set up even with null, but this cell and the unlocked view need a real
    // weapon, because its data is dereferenced.
    if (const auto primary = weaponOn(LoadoutSlots::PrimaryWeapon)) {
        _primaryCell->Setup(primary, WeaponListItem::CellType::Weapon);
        _unlockedWeapon->SetupWeapon(*primary->Data());
    }
    if (const auto hero = std::dynamic_pointer_cast<CharacterDataItem>(loadout.GetItemOnSlot(LoadoutSlots::Character)))
        _unlockedHero->Setup(*hero->Data());
    // Set last, and also when slots were empty: it tells that the filling has run, not that every
    // widget has content.
    _shown = true;
}
