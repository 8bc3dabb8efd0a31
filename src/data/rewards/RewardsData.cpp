/*
 * Does arithmetic on tables of currency amounts. The operators return new tables and leave their
 * operands alone, whereas Apply writes to the currency definitions themselves.
 */
#include "data/rewards/RewardsData.h"

#include "base/Fields.h"
#include "data/items/ItemData.h"

DESCRIBE(RewardsData::Info::Reward, FIELDS(currency, amount))
DESCRIBE(RewardsData, FIELDS(_rewards))

RewardsData::Info::Info(const std::vector<Reward>& rewards) {
    for (const Reward& reward : rewards) Set(reward.currency, reward.amount);
}

// 7 times 0.5 gives 3, and -7 gives -3. The product passes through a float, which holds whole
// numbers exactly up to 16,777,216; larger amounts may shift even with a factor of 1.
RewardsData::Info RewardsData::Info::operator*(float factor) const {
    Info product;
    for (const auto& [currency, amount] : _amounts)
        product.Set(currency, static_cast<int>(static_cast<float>(amount) * factor));
    return product;
}

RewardsData::Info RewardsData::Info::operator+(const Info& other) const {
    Info sum = *this;
    // A currency that only `other` holds gets its own entry in the sum.
    for (const auto& [currency, amount] : other._amounts) sum._amounts.FindOrAdd(currency) += amount;
    return sum;
}

// Not repeatable: a second call adds the amounts again.
void RewardsData::Info::Apply() const {
    for (const auto& [currency, amount] : _amounts) currency->SetAmount(currency->Amount() + amount);
}
