#pragma once
#include "core/services/ModuleData.h"

namespace Vexlo::Modules::IAPModule {

/// The billing module's settings. It reads only the first.
class IapData final : public ModuleData {
    DESCRIBED(IapData)

public:
    std::string AndroidPublicKey;
    std::string XiaomiAppId, XiaomiAndroidPublicKey, CafeBazaarAndroidPublicKey;
    std::string ItemId, SubscriptionId, SubscriptionIdUpgrade;
};

} // namespace Vexlo::Modules::IAPModule
