#include "data/store/IapId.h"

#include "base/Fields.h"
#include "data/FindRow.h"

DESCRIBE(IapId::PlatformId, FIELDS(platform, id))
DESCRIBE(IapId, FIELDS(_expectedPriceTier, _type, _defaultId, _platformIds))

namespace {

/// The billing plug-in that our stand-in answers for is this platform's.
constexpr std::string_view RunningPlatform = "Android";

/// Up to this tier, a tier is its price in dollars.
constexpr int LastPlainTier = 50;
constexpr std::array TierPrices{55,  60,  65,  70,  75,  80,  85,  90,  95,  100, 110, 120, 125,
                                130, 140, 150, 160, 170, 175, 180, 190, 200, 210, 220, 230, 240,
                                250, 300, 350, 400, 450, 500, 600, 700, 800, 900, 1000};

} // namespace

const std::string& IapId::ToString() const {
    const PlatformId* own = FindRow(_platformIds, &PlatformId::platform, std::string(RunningPlatform));
    return own ? own->id : _defaultId;
}

int IapId::TierToCents(int tier) {
    if (tier < 1) return 0;
    if (tier <= LastPlainTier) return tier * 100 - 1;
    return TierPrices[std::min(static_cast<size_t>(tier - LastPlainTier), TierPrices.size()) - 1] * 100 - 1;
}
