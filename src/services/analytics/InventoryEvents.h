#pragma once
#include "base/NotBuilt.h"
#include "core/UniqueId.h"

#include <string>

class CharacterDataItem;
class ChestDataItem;
class ConsumableDataItem;
class WeaponDataItem;
struct Reward;
struct UpgradeStep;

// What the player owns, and how that changes.
namespace Analytics {

/// A change of a balance, with what caused it.
void SoftCurrencyVar(int delta, int balanceAfter);
void HardCurrencyVar(int delta, int balanceAfter);
/// Sends nothing for an item that the signed-in player's inventory does not hold.
void CardsCurrencyVar(UniqueId itemId, int delta);

inline void PlayerInventory() {
    NOT_BUILT("Analytics::PlayerInventory");
}
inline void ChestReceived(const ChestDataItem&) {
    NOT_BUILT("Analytics::ChestReceived");
}
inline void StartUnlockingChest(const ChestDataItem&) {
    NOT_BUILT("Analytics::StartUnlockingChest");
}
inline void OpenChest(const ChestDataItem&, const Reward&) {
    NOT_BUILT("Analytics::OpenChest");
}

inline void EquipItemInLoadout(UniqueId, const std::string&, int, const std::string&) {
    NOT_BUILT("Analytics::EquipItemInLoadout");
}
inline void UpgradeCharacter(const UpgradeStep&, const CharacterDataItem&) {
    NOT_BUILT("Analytics::UpgradeCharacter");
}
inline void UpgradeWeapon(const UpgradeStep&, const WeaponDataItem&) {
    NOT_BUILT("Analytics::UpgradeWeapon");
}
inline void UpgradeConsumable(const UpgradeStep&, const ConsumableDataItem&) {
    NOT_BUILT("Analytics::UpgradeConsumable");
}

} // namespace Analytics
