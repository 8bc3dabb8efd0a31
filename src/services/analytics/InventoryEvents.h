#pragma once
#include "core/UniqueId.h"

#include <string>

class ChestDataItem;
class CharacterDataItem;
class ConsumableDataItem;
class WeaponDataItem;
struct Reward;
struct UpgradeStep;
namespace Engine {
class DataAsset;
}

// What the player owns, and how that changes.
namespace Analytics {

/// "BeforePlayerInventory", then, with a profile, the snapshot of everything the player holds.
void PlayerInventory();

void CharacterChanged(const Engine::DataAsset* from, const Engine::DataAsset* to);
void WeaponChanged(const Engine::DataAsset* from, const Engine::DataAsset* to);
void OffensiveConsumableChanged(const Engine::DataAsset* from, const Engine::DataAsset* to);
void DefensiveConsumableChanged(const Engine::DataAsset* from, const Engine::DataAsset* to);
void EquipWeapon(const WeaponDataItem* weapon);
/// `name` is that of the item picked, or empty for none; `slot` names the loadout's slot.
void EquipItemInLoadout(UniqueId itemId, const std::string& name, int loadout, const std::string& slot);
/// After a successful order.
void UpgradeWeapon(const UpgradeStep& upgrade, const WeaponDataItem& weapon);
void UpgradeConsumable(const UpgradeStep& upgrade, const ConsumableDataItem& consumable);
void UpgradeCharacter(const UpgradeStep& upgrade, const CharacterDataItem& character);

void OpenRanking();
void OpenWeaponTab();
void OpenSkillTab();
void OpenSkinTab();
void OpenConsumableTab();
/// Each counts the visits before it in this run.
void EnterHomeScreen();
void EnterLoadout();
void EnterUpgrades(const std::string& kind);
void ResetMenuCounts();

void ChestReceived(const ChestDataItem& chest);
void StartUnlockingChest(const ChestDataItem& chest);
void OpenChest(const ChestDataItem& chest, const Reward* reward);
inline void OpenChest(const ChestDataItem& chest, const Reward& reward) {
    OpenChest(chest, &reward);
}

/// A change of a balance, with what caused it.
void SoftCurrencyVar(int delta, int balanceAfter);
void HardCurrencyVar(int delta, int balanceAfter);
/// Sends nothing for an item that the signed-in player's inventory does not hold.
void CardsCurrencyVar(UniqueId itemId, int delta);

} // namespace Analytics
