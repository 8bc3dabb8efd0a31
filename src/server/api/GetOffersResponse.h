#pragma once
#include "server/api/Responses.h"

namespace Purchasing {
struct BuyableInfo;
}
namespace User {
struct OfferProfile;
}

namespace HandlerResponses {

struct GetOffersResponse : Response {
    DESCRIBED(GetOffersResponse)

    struct OfferResponse {
        DESCRIBED(OfferResponse)
        UniqueId id;
        UniqueId packId;
        std::optional<DateTime> expiresAt;
        bool claimed = false;
        std::shared_ptr<Reward> reward;
        /// Null when the pack's price applies.
        std::shared_ptr<Purchasing::BuyableInfo> buyInfo;
        bool isNew = false;
    };

    static constexpr int SecondaryOfferCount = 5;

    /// Drops offers of unknown packs, and one-time and recurring offers without a trigger.
    std::shared_ptr<User::OfferProfile> CreateOfferProfile() const;
    /// Adds this answer's offers to `profile`; without one it does nothing.
    void DeserializeOfferProfile(User::OfferProfile* profile) const;

    std::vector<OfferResponse> primary;
    /// When it is present, placeholders fill it up to `SecondaryOfferCount`.
    std::optional<std::vector<OfferResponse>> secondary;
    std::vector<OfferResponse> oneTime;
    std::vector<OfferResponse> recurring;
};

} // namespace HandlerResponses
