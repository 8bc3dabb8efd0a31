#include "social/SocialNetworkSdk.h"

#include "base/Json.h"
#include "platform/plugins/SignInStandIns.h"

namespace SocialNetworkSdk {

bool IsInitialized() {
    return Platform::StandIn::Get<Platform::SocialNetworkSignIn>().IsInitialized();
}

void LogPurchase(float dollars, const Vexlo::Parameters& parameters) {
    Json fields = Json::Object();
    // Values go over as text, whatever their type.
    for (const auto& [name, value] : parameters) fields.Set(name, value.ToString());
    Platform::StandIn::Get<Platform::SocialNetworkSignIn>().LogPurchase(dollars, fields);
}

} // namespace SocialNetworkSdk
