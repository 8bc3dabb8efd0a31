#pragma once
#include "data/user/PrivateProfile.h"

namespace Backend {

/// Takes the price and grants the rewards, as the client's store does. Refuses what the player cannot afford, and
/// anything that is sold for real money.
void Purchase(User::PrivateProfile& profile, const Purchasing::IBuyable& buyable);

} // namespace Backend
