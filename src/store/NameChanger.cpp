/*
 * Wraps the catalogue's first name-change pack as something the store can sell. The constructor
 * finds the pack or throws, so the other methods use `_pack` without a null check.
 */
#include "store/NameChanger.h"

#include "data/GameCatalog.h"
#include "data/store/StorePackData.h"
#include "store/Store.h"

NameChanger::NameChanger() {
    const auto& packs = GameCatalog::Get().Packs();
    const auto pack = std::ranges::find(packs, StorePackData::PackCategory::NameChange, &StorePackData::Category);
    if (pack == packs.end()) throw Error(ErrorKind::InvalidOperation, "The store has no pack for changing a name");
    _pack = *pack;
}

UniqueId NameChanger::GetUniqueId() const {
    return _pack->GetUniqueId();
}

ProfileChanges NameChanger::Rewards() const {
    return _pack->Rewards();
}

const Purchasing::BuyableInfo& NameChanger::BuyInfo() const {
    return _pack->BuyInfo();
}

Purchasing::Currency NameChanger::NameChangerCurrency() const {
    return BuyInfo().IsIap() ? Purchasing::Currency::Iap : Purchasing::Currency::Unknown;
}

// The price is looked up by product SKU, not read from the pack.
std::string NameChanger::FormattedPrice() const {
    return Store::GetPriceOrGet(BuyInfo().ProductSku());
}

// When the currency is `Unknown`, Store::CanBuy replaces it with the best one for this purchase.
Purchasing::OrderError NameChanger::CanBuy() const {
    return Store::Current()->CanBuy(*this, NameChangerCurrency());
}
