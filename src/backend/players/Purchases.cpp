/*
 * Sells anything buyable for the game's own currencies: it picks the currency, makes its checks,
 * and only then debits the wallet and grants the goods, so a refusal comes before either change.
 */
#include "backend/players/Purchases.h"

#include "backend/server/Refusal.h"

namespace Backend {

void Purchase(User::PrivateProfile& profile, const Purchasing::IBuyable& buyable) {
    const Purchasing::Currency currency = Purchasing::GetBestCurrency(buyable.BuyInfo());
    Demand(currency != Purchasing::Currency::Iap, "That is sold through billing", Refusal::Forbidden);
    const Purchasing::OrderError error = Purchasing::CanBuy(profile, buyable, currency);
    if (error != Purchasing::OrderError::None) throw Refusal("That cannot be bought: " + EnumName(error));
    Purchasing::Debit(profile.Wallet(), buyable, currency);
    profile.Buy(buyable);
}

} // namespace Backend
