#pragma once
#include "base/NotBuilt.h"
#include "core/UniqueId.h"

class ChestDataItem;
struct Reward;

// What the player owns, and how that changes.
namespace Analytics {

inline void PlayerInventory() {
    NOT_BUILT("Analytics::PlayerInventory");
}
inline void SoftCurrencyVar(int /*delta*/, int /*balanceAfter*/) {
    NOT_BUILT("Analytics::SoftCurrencyVar");
}
inline void HardCurrencyVar(int /*delta*/, int /*balanceAfter*/) {
    NOT_BUILT("Analytics::HardCurrencyVar");
}
inline void CardsCurrencyVar(UniqueId /*itemId*/, int /*delta*/) {
    NOT_BUILT("Analytics::CardsCurrencyVar");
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
