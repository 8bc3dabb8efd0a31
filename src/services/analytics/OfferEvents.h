#pragma once
#include "core/UniqueId.h"

namespace Analytics {

/// The game server made an offer that the client cannot use.
void OnInvalidOfferGenerated(UniqueId offerId, UniqueId packId);

} // namespace Analytics
