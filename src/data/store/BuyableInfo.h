#pragma once
#include "base/DateTime.h"
#include "base/Described.h"

#include <functional>
#include <memory>
#include <vector>

namespace Vexlo::Modules {
class LocalizationKey;
}

// What `Store` works on lives in this namespace, so that it can be declared ahead; `Store` has an alias for each.
namespace Purchasing {

class IBuyable;

class IDiscount {
public:
    virtual ~IDiscount() = default;
    virtual int Apply(int currency) const = 0;
    virtual std::string Format(const Vexlo::Modules::LocalizationKey& key) const = 0;
};

/// Takes a fraction off, rounded in the seller's favour.
struct SimpleDiscount final : IDiscount {
    using Filter = std::function<bool(const IBuyable&)>;

    explicit SimpleDiscount(float value, std::vector<Filter> filters = {})
        : value(value), filters(std::move(filters)) {}

    int Apply(int currency) const override;
    /// The key's text with the percentage as its parameter.
    std::string Format(const Vexlo::Modules::LocalizationKey& key) const override;
    std::string ToString() const;

    float value;
    std::vector<Filter> filters;
};

/// A price in one currency, or none.
struct CurrencyValue {
    std::optional<int> rawValue;
    std::shared_ptr<const IDiscount> discount;

    bool HasValue() const { return rawValue.has_value(); }
    /// These count no price as 0.
    int OriginalValue() const { return rawValue.value_or(0); }
    int Value() const { return discount ? discount->Apply(OriginalValue()) : OriginalValue(); }
};

/// The price record of anything that can be bought.
struct BuyableInfo {
    DESCRIBED(BuyableInfo)

    std::optional<int> softCurrencyCost, hardCurrencyCost;
    /// In cards of the item that is upgraded.
    std::optional<int> itemCurrencyCost;
    /// The store gives the buyable away when this is present, whatever its value; offers need it true.
    std::optional<bool> isFree;
    std::optional<std::string> productSku;
    std::optional<int> deliveryTimeSeconds;
    // What an offer shows as the price before its reduction.
    std::optional<int> originalHardCurrencyCost, originalSoftCurrencyCost;
    std::optional<std::string> originalProductSku;
    std::optional<float> valueRatio;
    std::shared_ptr<const IDiscount> discount;

    CurrencyValue SoftCurrency() const { return {softCurrencyCost, discount}; }
    CurrencyValue HardCurrency() const { return {hardCurrencyCost, discount}; }
    CurrencyValue ItemCurrency() const { return {itemCurrencyCost, discount}; }
    CurrencyValue OriginalSoftCurrency() const { return {originalSoftCurrencyCost, nullptr}; }
    CurrencyValue OriginalHardCurrency() const { return {originalHardCurrencyCost, nullptr}; }
    /// Empty when there is none.
    std::string ProductSku() const { return productSku.value_or(""); }
    std::string OriginalProductSku() const { return originalProductSku.value_or(""); }
    bool IsIap() const { return !ProductSku().empty(); }
    TimeSpan DeliveryTime() const { return TimeSpan::FromSeconds(deliveryTimeSeconds.value_or(0)); }
    bool AutoClaim() const { return deliveryTimeSeconds.value_or(0) == 0; }
    std::string ToString() const;
};

} // namespace Purchasing
