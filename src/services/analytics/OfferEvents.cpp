/*
 * Builds and sends the event that names an offer by its offer and pack ids.
 */
#include "services/analytics/OfferEvents.h"

#include "data/user/PrivateProfile.h"
#include "services/analytics/Analytics.h"

namespace Analytics {

void OnInvalidOfferGenerated(UniqueId offerId, UniqueId packId) {
    Parameters parameters;
    // With nobody signed in the event still goes out, only without the player's public id.
    if (const auto player = PlayerServices::Current().SignedInPlayer())
        parameters.Set("PlayerPublicId", player->PublicId());
    parameters.Set("OfferId", offerId);
    parameters.Set("PackId", packId);
    SendEvent("InvalidOfferGenerated", parameters);
}

} // namespace Analytics
