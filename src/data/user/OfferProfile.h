#pragma once
#include <memory>
#include <vector>

class OfferItem;

namespace User {

/// The offers that the game server makes to the player now. The offer manager replaces it with every fetch.
struct OfferProfile {
    using Offers = std::vector<std::shared_ptr<OfferItem>>;

    Offers mainOffers, secondaryOffers, oneTimeOffers, recurringOffers;

    void AddMainOffer(std::shared_ptr<OfferItem> offer) { mainOffers.push_back(std::move(offer)); }
    void AddSecondaryOffer(std::shared_ptr<OfferItem> offer) { secondaryOffers.push_back(std::move(offer)); }
    void AddOneTimeOffer(std::shared_ptr<OfferItem> offer) { oneTimeOffers.push_back(std::move(offer)); }
    void AddRecurringOffer(std::shared_ptr<OfferItem> offer) { recurringOffers.push_back(std::move(offer)); }

    /// Moves the chests of all but the recurring offers to this league.
    void UpdateLeague(int league) const;
};

} // namespace User
