#pragma once
#include "base/Ref.h"
#include "data/store/Purchasing.h"

class StorePackData;

/// The purchase of one more change of nickname. Make it with `std::make_shared`, so that its order can outlive the
/// popup.
class NameChanger final : public Purchasing::IBuyable {
public:
    /// Throws when the catalogue has no pack of the category `NameChange`.
    NameChanger();

    UniqueId GetUniqueId() const override;
    ProfileChanges Rewards() const override;
    const Purchasing::BuyableInfo& BuyInfo() const override;

    /// `Unknown`, for the store to choose, unless it is sold for real money.
    Purchasing::Currency NameChangerCurrency() const;
    std::string FormattedPrice() const;
    Purchasing::OrderError CanBuy() const;

private:
    Ref<StorePackData> _pack;
};
