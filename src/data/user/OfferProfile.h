#pragma once
#include <memory>
#include <vector>

class OfferItem;

namespace User {

/// The offers that the game server makes to the player now. The offer manager replaces it with every fetch.
struct OfferProfile {
    using Offers = std::vector<std::shared_ptr<OfferItem>>;

    Offers mainOffers, secondaryOffers, oneTimeOffers, recurringOffers;

    /// Moves the chests of all but the recurring offers to this league.
    void UpdateLeague(int league) const;
};

} // namespace User
