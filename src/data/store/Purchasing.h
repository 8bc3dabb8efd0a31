#pragma once
#include "base/Enum.h"
#include "core/IUniquelyIdentified.h"
#include "data/rewards/ProfileChange.h"
#include "data/store/BuyableInfo.h"

namespace Purchasing {

class OrderCollection;

/// How an order pays. `Unknown` lets the store choose; `Item` is cards; `Iap` is real money.
enum class Currency { Unknown, Soft, Hard, Item, SoftHard, SoftItem, HardItem, Iap, Free };
ENUM_NAMES(Currency, Unknown, Soft, Hard, Item, SoftHard, SoftItem, HardItem, Iap, Free)

enum class OrderError {
    None,
    CurrencyNotAvailable,
    NotEnoughCurrency,
    NotAvailable,
    BuyerCantBuy,
    ClaimablePending,
    Canceled
};
ENUM_NAMES(OrderError, None, CurrencyNotAvailable, NotEnoughCurrency, NotAvailable, BuyerCantBuy, ClaimablePending,
           Canceled)

using IReward = ProfileChange;

/// Whatever can be ordered. One that is not an asset must be owned by a `shared_ptr`, which its orders then share.
class IBuyable : public std::enable_shared_from_this<IBuyable> {
public:
    virtual ~IBuyable() = default;
    virtual UniqueId GetUniqueId() const = 0;
    virtual ProfileChanges Rewards() const = 0;
    virtual const BuyableInfo& BuyInfo() const = 0;
};

/// A debit that the balance does not cover changes nothing and returns false.
class IWallet {
public:
    virtual bool HasEnoughHardCurrency(int amount) const = 0;
    virtual bool DebitHardCurrency(int amount) = 0;
    virtual bool HasEnoughSoftCurrency(int amount) const = 0;
    virtual bool DebitSoftCurrency(int amount) = 0;
    virtual bool HasEnoughItemCurrency(const IBuyable& buyable) const = 0;
    virtual bool DebitItemCurrency(const IBuyable& buyable) = 0;

protected:
    ~IWallet() = default;
};

class IBuyer {
public:
    virtual ~IBuyer() = default;
    virtual UniqueId Id() const = 0;
    virtual IWallet& Wallet() = 0;
    virtual bool HasVip() const = 0;
    virtual OrderCollection& Orders() = 0;
    /// In hard currency.
    virtual int GetSkipDeliveryCost(TimeSpan remainingTime) const = 0;
    /// Grants the rewards of something that has been paid for.
    virtual void Buy(const IBuyable& buyable) = 0;
    virtual float VipSpeedMultiplier() const = 0;
    virtual bool CanBuy(const IBuyable& buyable, std::string& reason) const = 0;
    /// Seconds: a wait no longer than this counts as none.
    virtual int MinTimeToClaim() const = 0;
    /// What the game server compares with its own record of the player.
    virtual int StateHash() const = 0;
};

// The rules of paying, which the store and the back end share.

Currency GetBestCurrency(const BuyableInfo& info);
/// Everything that `Store::CanBuy` tests, apart from whether billing can sell a real-money product.
OrderError CanBuy(IBuyer& buyer, const IBuyable& buyable, Currency currency, std::string& reason);
OrderError CanBuy(IBuyer& buyer, const IBuyable& buyable, Currency currency);
/// Takes the price, which `CanBuy` must have found affordable.
void Debit(IWallet& wallet, const IBuyable& buyable, Currency currency);

} // namespace Purchasing
