/*
 * Describes the price record's fields, computes discounted prices and formats both for display or
 * logs.
 */
#include "data/store/BuyableInfo.h"

#include "base/Fields.h"
#include "base/Format.h"
#include "core/localization/LocalizationKey.h"
#include "engine/math/Math.h"

namespace Purchasing {

// `discount` is not listed, so it has to be set in code.
DESCRIBE(BuyableInfo,
         FIELDS(softCurrencyCost, hardCurrencyCost, itemCurrencyCost, isFree, productSku, deliveryTimeSeconds,
                originalHardCurrencyCost, originalSoftCurrencyCost, originalProductSku, valueRatio))

int SimpleDiscount::Apply(int currency) const {
    // Rounding the reduction down keeps the price up: 0.25 off 10 takes 2, not 2.5, and leaves 8.
    // The lower bound matters for a value above 1, which would otherwise give a negative price.
    return std::max(0, currency - Math::FloorToInt(value * static_cast<float>(currency)));
}

std::string SimpleDiscount::Format(const Vexlo::Modules::LocalizationKey& key) const {
    return key.GetLocalized(FormatNumber(value, "0%"));
}

std::string SimpleDiscount::ToString() const {
    // The `::` is needed, as the member Format would hide the global one.
    return ::Format("[SimpleDiscount: Value={0}]", value);
}

std::string BuyableInfo::ToString() const {
    // The three costs are those after the discount, and a missing cost prints as 0.
    return Format("BuyableInfo [Soft={0}, Hard={1}, Item={2}, Sku={3}, DeliveryTime={4}, IsFree={5}]",
                  SoftCurrency().Value(), HardCurrency().Value(), ItemCurrency().Value(), ProductSku(), DeliveryTime(),
                  isFree.value_or(false));
}

} // namespace Purchasing
