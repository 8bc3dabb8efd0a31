/*
 * Hands the league to each main, secondary and one-time offer; no entry may be null.
 */
#include "data/user/OfferProfile.h"

#include "data/store/OfferItem.h"

void User::OfferProfile::UpdateLeague(int league) const {
    for (const Offers* offers : {&mainOffers, &secondaryOffers, &oneTimeOffers})
        for (const auto& offer : *offers) offer->UpdateLeague(league);
}
