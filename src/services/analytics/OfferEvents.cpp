#include "services/analytics/OfferEvents.h"

#include "data/user/PrivateProfile.h"
#include "services/analytics/Analytics.h"

namespace Analytics {

void OnInvalidOfferGenerated(UniqueId offerId, UniqueId packId) {
    const auto player = PlayerServices::Current().SignedInPlayer();
    SendEvent(
        "InvalidOfferGenerated",
        {{"PlayerPublicId", player ? player->PublicId() : UniqueId::Empty}, {"OfferId", offerId}, {"PackId", packId}});
}

} // namespace Analytics
