/*
 * Checks and takes payments in hard currency, soft currency or an item's cards. Each debit first
 * asks its own check and returns false with nothing changed when the balance is too low. Otherwise
 * it lowers the balance and then reports the payment to PlayerServices as a negative amount.
 */
#include "data/user/UserWallet.h"

#include "base/Log.h"
#include "data/items/UpgradeStep.h"
#include "data/user/PrivateProfile.h"

namespace User {

bool UserWallet::HasEnoughHardCurrency(int amount) const {
    return _profile.HardCurrency() >= amount;
}

bool UserWallet::DebitHardCurrency(int amount) {
    if (!HasEnoughHardCurrency(amount)) return false;
    _profile.AddCurrency(0, -amount);
    // Needs the balance already lowered: paying 30 out of 100 reports -30 and 70.
    PlayerServices::Current().HardCurrencyVar(-amount, _profile.HardCurrency());
    return true;
}

bool UserWallet::HasEnoughSoftCurrency(int amount) const {
    return _profile.SoftCurrency() >= amount;
}

bool UserWallet::DebitSoftCurrency(int amount) {
    if (!HasEnoughSoftCurrency(amount)) return false;
    _profile.AddCurrency(-amount, 0);
    PlayerServices::Current().SoftCurrencyVar(-amount, _profile.SoftCurrency());
    return true;
}

// Cards can pay only for an UpgradeStep, which names the item it upgrades. Any other buyable is
// logged and gives null, which HasEnoughItemCurrency turns into a refusal.
std::shared_ptr<BaseItem> UserWallet::UpgradedItem(const Purchasing::IBuyable& buyable) const {
    if (const auto* step = dynamic_cast<const UpgradeStep*>(&buyable))
        return _profile.Inventory().GetItem(step->itemId);
    Log::Error("unkown buyable");
    return nullptr;
}

bool UserWallet::HasEnoughItemCurrency(const Purchasing::IBuyable& buyable) const {
    const auto item = UpgradedItem(buyable);
    return item && item->Amount() >= buyable.BuyInfo().ItemCurrency().Value();
}

bool UserWallet::DebitItemCurrency(const Purchasing::IBuyable& buyable) {
    if (!HasEnoughItemCurrency(buyable)) return false;
    // Needs no test for null, since the check above has just found the same item.
    const auto item = UpgradedItem(buyable);
    const int price = buyable.BuyInfo().ItemCurrency().Value();
    item->SetAmount(item->Amount() - price);
    PlayerServices::Current().CardsCurrencyVar(item->GetUniqueId(), -price);
    return true;
}

} // namespace User
