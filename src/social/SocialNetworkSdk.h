#pragma once
#include "core/services/Parameters.h"

/// What the game asks of the social network's SDK outside account linking: whether it is up, and counting purchases.
namespace SocialNetworkSdk {

/// The SDK is the local stand-in; signing in to the social network initialises it.
bool IsInitialized();
void LogPurchase(float dollars, const Vexlo::Parameters& parameters);

} // namespace SocialNetworkSdk
