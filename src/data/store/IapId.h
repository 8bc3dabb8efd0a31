#pragma once
#include "base/Enum.h"
#include "engine/assets/DataAsset.h"

/// A product that billing sells for real money.
class IapId final : public Engine::DataAsset {
    DESCRIBED(IapId)

public:
    enum class IapType { Consumable, NonConsumable, Subscription };

    struct PlatformId {
        DESCRIBED(PlatformId)
        std::string platform;
        std::string id;
    };

    /// The product id (SKU) on the running platform.
    const std::string& ToString() const;
    IapType GetType() const { return _type; }
    int ExpectedPriceTier() const { return _expectedPriceTier; }
    /// In US dollars, for reporting a purchase.
    double ExpectedPriceDollars() const { return TierToDollars(_expectedPriceTier); }
    static double TierToDollars(int tier) { return TierToCents(tier) / 100.0; }
    /// The price of a tier in whole cents, which keeps the dollar amounts exact.
    static int TierToCents(int tier);

private:
    int _expectedPriceTier = 0;
    IapType _type = IapType::Consumable;
    std::string _defaultId;
    std::vector<PlatformId> _platformIds;
};

ENUM_NAMES(IapId::IapType, Consumable, NonConsumable, Subscription)
