#pragma once
#include "base/Enum.h"

namespace Constants {

/// Where the application stands: starting up (`None`, `Main`), in a match (`Battle`) or on one of the menu screens.
enum class AppState : int {
    None,
    Main,
    Home,
    Weapons,
    Store,
    Characters,
    Packs,
    Chest,
    League,
    Ranking,
    PreBattle,
    Battle,
    Clan,
    WeaponUpgrades,
    LevelRoad,
    LoadoutInventory,
    CharacterUpgrades,
    WeaponSkins,
};
ENUM_NAMES(AppState, None, Main, Home, Weapons, Store, Characters, Packs, Chest, League, Ranking, PreBattle, Battle,
           Clan, WeaponUpgrades, LevelRoad, LoadoutInventory, CharacterUpgrades, WeaponSkins)

} // namespace Constants
