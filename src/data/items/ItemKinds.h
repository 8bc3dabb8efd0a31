#pragma once
#include "base/Enum.h"

// The enumerations of the item definitions. Their names are also their texts in calibration files and requests.

enum class Rarity { common = 0, rare = 1, epic = 2, legendary = 3 };
ENUM_NAMES(Rarity, common, rare, epic, legendary)

enum class WeaponCategory { unknown = 0, automatic = 1, shotgun = 2, sniper = 3, pistol = 4, special = 5 };
ENUM_NAMES(WeaponCategory, unknown, automatic, shotgun, sniper, pistol, special)

// The level of the part `master` is the item's own level.
enum class WeaponPartIdentifier { unknown, muzzle, ammo, magazine, scope, body, stock, grip, master };
ENUM_NAMES(WeaponPartIdentifier, unknown, muzzle, ammo, magazine, scope, body, stock, grip, master)

enum class CharacterPartIdentifier { passive, hp, ultimate, master };
ENUM_NAMES(CharacterPartIdentifier, passive, hp, ultimate, master)

enum class ConsumablePartIdentifier { master };
ENUM_NAMES(ConsumablePartIdentifier, master)

enum class ChestType { Unknown, Daily, Free, Cycle, Store, Tutorial, Quest, Clan };
ENUM_NAMES(ChestType, Unknown, Daily, Free, Cycle, Store, Tutorial, Quest, Clan)
