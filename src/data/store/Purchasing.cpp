/*
 * Chooses the currency for a purchase, tests whether the buyer may pay and takes the price. The
 * three `Takes` functions split a combined currency into its parts, and the price test, the
 * balance test and `Debit` all rely on them. A new combination has to be entered there, and in the
 * list of `GetBestCurrency`, to take part.
 */
#include "data/store/Purchasing.h"

#include "data/store/Order.h"
#include "data/store/OrderCollection.h"

#include <algorithm>

namespace Purchasing {
namespace {

bool TakesSoft(Currency currency) {
    return currency == Currency::Soft || currency == Currency::SoftHard || currency == Currency::SoftItem;
}

bool TakesHard(Currency currency) {
    return currency == Currency::Hard || currency == Currency::SoftHard || currency == Currency::HardItem;
}

bool TakesCards(Currency currency) {
    return currency == Currency::Item || currency == Currency::SoftItem || currency == Currency::HardItem;
}

bool HasPrices(const BuyableInfo& info, Currency currency) {
    // `Free` has no amount, so the mark itself is the price. `Iap` takes none of the three parts
    // and passes the test below.
    if (currency == Currency::Free) return info.isFree.has_value();
    return (!TakesSoft(currency) || info.softCurrencyCost) && (!TakesHard(currency) || info.hardCurrencyCost) &&
           (!TakesCards(currency) || info.itemCurrencyCost);
}

bool CanAfford(const IWallet& wallet, const IBuyable& buyable, Currency currency) {
    const BuyableInfo& info = buyable.BuyInfo();
    return (!TakesHard(currency) || wallet.HasEnoughHardCurrency(info.HardCurrency().Value())) &&
           (!TakesSoft(currency) || wallet.HasEnoughSoftCurrency(info.SoftCurrency().Value())) &&
           (!TakesCards(currency) || wallet.HasEnoughItemCurrency(buyable));
}

/// An order for the very same object does not stand in the way of another.
bool TwinIsOrdered(const OrderCollection& orders, const IBuyable& buyable) {
    // Two objects with one id are twins, so an order for one blocks the other.
    return std::ranges::any_of(orders.Entries(), [&](const OrderPtr& order) {
        return &order->Buyable() != &buyable && order->Buyable().GetUniqueId() == buyable.GetUniqueId();
    });
}

} // namespace

Currency GetBestCurrency(const BuyableInfo& info) {
    if (info.productSku) return Currency::Iap;
    // Pairs come before their parts. With soft and hard costs both set, the choice is `SoftHard`;
    // were `Hard` tried first, the soft cost would be dropped. With a hard cost alone, the pairs
    // fail and `Hard` is reached.
    for (const Currency currency : {Currency::SoftHard, Currency::HardItem, Currency::SoftItem, Currency::Item,
                                    Currency::Hard, Currency::Soft, Currency::Free})
        if (HasPrices(info, currency)) return currency;
    return Currency::Unknown;
}

OrderError CanBuy(IBuyer& buyer, const IBuyable& buyable, Currency currency, std::string& reason) {
    // Cleared first, so no text from an earlier call survives; only the buyer's own test below can
    // fill it.
    reason.clear();
    if (currency == Currency::Unknown) currency = GetBestCurrency(buyable.BuyInfo());
    if (currency == Currency::Unknown) return OrderError::CurrencyNotAvailable;
    if (!buyer.CanBuy(buyable, reason)) return OrderError::BuyerCantBuy;
    if (TwinIsOrdered(buyer.Orders(), buyable)) return OrderError::ClaimablePending;
    if (!HasPrices(buyable.BuyInfo(), currency)) return OrderError::CurrencyNotAvailable;
    return CanAfford(buyer.Wallet(), buyable, currency) ? OrderError::None : OrderError::NotEnoughCurrency;
}

OrderError CanBuy(IBuyer& buyer, const IBuyable& buyable, Currency currency) {
    std::string reason;
    return CanBuy(buyer, buyable, currency, reason);
}

void Debit(IWallet& wallet, const IBuyable& buyable, Currency currency) {
    // A pair makes two separate debits, and the second does not depend on the result of the first.
    // `Free` and `Iap` take nothing from the wallet.
    if (TakesSoft(currency)) wallet.DebitSoftCurrency(buyable.BuyInfo().SoftCurrency().Value());
    if (TakesHard(currency)) wallet.DebitHardCurrency(buyable.BuyInfo().HardCurrency().Value());
    if (TakesCards(currency)) wallet.DebitItemCurrency(buyable);
}

} // namespace Purchasing
