#pragma once
#include "data/store/Purchasing.h"

class BaseItem;

namespace User {

class PrivateProfile;

/// Pays from a profile's balances, and from the cards of the item whose upgrade is bought.
class UserWallet final : public Purchasing::IWallet {
public:
    explicit UserWallet(PrivateProfile& profile) : _profile(profile) {}

    bool HasEnoughHardCurrency(int amount) const override;
    bool DebitHardCurrency(int amount) override;
    bool HasEnoughSoftCurrency(int amount) const override;
    bool DebitSoftCurrency(int amount) override;
    bool HasEnoughItemCurrency(const Purchasing::IBuyable& buyable) const override;
    bool DebitItemCurrency(const Purchasing::IBuyable& buyable) override;

private:
    std::shared_ptr<BaseItem> UpgradedItem(const Purchasing::IBuyable& buyable) const;

    PrivateProfile& _profile;
};

} // namespace User
