#pragma once
#include "base/OrderedMap.h"
#include "engine/assets/DataAsset.h"

class CurrencyItemData;

/// A table of amounts of the currency definitions.
class RewardsData final : public Engine::DataAsset {
    DESCRIBED(RewardsData)

public:
    class Info {
    public:
        struct Reward {
            DESCRIBED(Reward)
            Ref<CurrencyItemData> currency;
            int amount = 0;
        };

        Info() = default;
        /// A later entry for the same currency wins.
        explicit Info(const std::vector<Reward>& rewards);

        /// Throws for a currency that the table lacks.
        int At(Ref<CurrencyItemData> currency) const { return _amounts.At(currency); }
        void Set(Ref<CurrencyItemData> currency, int amount) { _amounts.Set(currency, amount); }

        /// Cuts each product toward zero.
        Info operator*(float factor) const;
        Info operator+(const Info& other) const;
        /// Adds each amount to its definition's own.
        void Apply() const;

    private:
        OrderedMap<Ref<CurrencyItemData>, int> _amounts;
    };

    Info Reward() const { return Info(_rewards); }

private:
    std::vector<Info::Reward> _rewards;
};
