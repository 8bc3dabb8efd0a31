#pragma once
#include "core/StateParameter.h"

#include <memory>

class ConsumableDataItem;
class WeaponDataItem;

// What another screen hands over when it opens the inventory or the character screen on one item.

/// Opens the weapon's tab on it.
struct UpgradableWeaponStateParameter final : Framework::IStateParameter {
    explicit UpgradableWeaponStateParameter(std::shared_ptr<WeaponDataItem> weapon) : Weapon(std::move(weapon)) {}
    std::shared_ptr<WeaponDataItem> Weapon;
};

/// As above, with the look of a new weapon.
struct NewWeaponStateParameter final : Framework::IStateParameter {
    explicit NewWeaponStateParameter(std::shared_ptr<WeaponDataItem> weapon) : Weapon(std::move(weapon)) {}
    std::shared_ptr<WeaponDataItem> Weapon;
};

/// Opens the power-up tab on it.
struct UpgradableConsumableStateParameter final : Framework::IStateParameter {
    explicit UpgradableConsumableStateParameter(std::shared_ptr<ConsumableDataItem> consumable)
        : Consumable(std::move(consumable)) {}
    std::shared_ptr<ConsumableDataItem> Consumable;
};

class CharacterDataItem;

/// Opens the character screen on it.
struct CharacterStateParameter final : Framework::IStateParameter {
    explicit CharacterStateParameter(std::shared_ptr<CharacterDataItem> character) : Character(std::move(character)) {}
    std::shared_ptr<CharacterDataItem> Character;
};
