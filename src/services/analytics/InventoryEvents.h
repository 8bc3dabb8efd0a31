#pragma once
#include "base/NotBuilt.h"
#include "core/UniqueId.h"

class ChestDataItem;
struct Reward;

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

} // namespace Analytics
