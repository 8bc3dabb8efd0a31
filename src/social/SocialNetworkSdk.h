#pragma once
#include "base/NotBuilt.h"
#include "core/services/Parameters.h"

namespace SocialNetworkSdk {

inline bool IsInitialized() {
    NOT_BUILT("SocialNetworkSdk::IsInitialized");
    return false;
}

inline void LogPurchase(float /*dollars*/, const Vexlo::Parameters& /*parameters*/) {
    NOT_BUILT("SocialNetworkSdk::LogPurchase");
}

} // namespace SocialNetworkSdk
