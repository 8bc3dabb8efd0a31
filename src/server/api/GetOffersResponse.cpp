/*
 * Turns the server's offer answer into the offers of a player's profile. Each list is first cut
 * down to entries whose pack is in the catalog, because pricing and building an offer rely on that
 * pack. One-time and recurring entries must also match a trigger from the store's rules, which is
 * handed to the offer. Secondary offers fill a fixed number of slots.
 */
#include "server/api/GetOffersResponse.h"

#include "base/Fields.h"
#include "data/GameCatalog.h"
#include "data/store/OfferItem.h"
#include "data/store/StorePackData.h"
#include "data/user/OfferProfile.h"
#include "services/analytics/OfferEvents.h"

namespace HandlerResponses {
namespace {

using Entry = GetOffersResponse::OfferResponse;
using OfferType = OfferItem::OfferType;

// Null for a pack that the catalog does not know.
Ref<StorePackData> PackOf(const Entry& entry) {
    return GameCatalog::Get().PacksDictionary().ValueOr(entry.packId);
}

Purchasing::BuyableInfo PriceOf(const Entry& entry) {
    // The pack is used unchecked, so entries must have passed OfKnownPacks before they get here.
    if (!entry.buyInfo) return PackOf(entry)->BuyInfo();
    Purchasing::BuyableInfo price = *entry.buyInfo;
    // A ratio of 1 or 0.8 is removed and 1.5 stays. The change is made on a copy, so the answer
    // keeps its own value.
    if (price.valueRatio && *price.valueRatio <= 1) price.valueRatio.reset(); // no saving to show
    return price;
}

// Matches by pack, not by offer id; if two triggers share a pack, the first is taken. An entry
// without a match is reported to analytics and yields nothing, so the caller skips it.
template <class Trigger> std::optional<Trigger> TriggerOf(const Entry& entry, const std::vector<Trigger>& triggers) {
    const auto trigger = std::ranges::find(triggers, entry.packId, &Trigger::packId);
    if (trigger != triggers.end()) return *trigger;
    Analytics::OnInvalidOfferGenerated(entry.id, entry.packId);
    return std::nullopt;
}

std::shared_ptr<OfferItem> CreateOffer(OfferType type, const Entry& entry, int index = 0,
                                       std::optional<StoreInfo::OneTimeTriggerInfo> oneTime = {},
                                       std::optional<StoreInfo::RecurringTriggerInfos> recurring = {}) {
    const auto offer = std::make_shared<OfferItem>(type, entry.id, PackOf(entry), PriceOf(entry), entry.reward, index,
                                                   oneTime, recurring);
    offer->expiresAt = entry.expiresAt;
    offer->claimed = entry.claimed;
    // A secondary offer is never marked as new, whatever the server says.
    offer->isNew = entry.isNew && type != OfferType::Secondary;
    return offer;
}

std::vector<Entry> OfKnownPacks(std::vector<Entry> entries) {
    std::erase_if(entries, [](const Entry& entry) { return !PackOf(entry); });
    return entries;
}

/// Exactly five, real ones first, then placeholders.
void AddSecondaryOffers(const std::vector<Entry>& entries, User::OfferProfile& profile) {
    for (int index = 0; index < GetOffersResponse::SecondaryOfferCount; ++index) {
        // With three entries, slots 0 to 2 hold real offers and 3 and 4 placeholders with an empty
        // id and no pack; with seven, the last two are dropped. The index counts the entries left
        // after filtering, so an unknown pack leaves no gap.
        profile.AddSecondaryOffer(index < std::ssize(entries)
                                      ? CreateOffer(OfferType::Secondary, entries[index], index)
                                      : std::make_shared<OfferItem>(OfferType::Secondary, UniqueId::Empty, nullptr,
                                                                    Purchasing::BuyableInfo(), nullptr, index));
    }
}

} // namespace

DESCRIBE(GetOffersResponse::OfferResponse, FIELDS(id, packId, expiresAt, claimed, reward, buyInfo, isNew))
DESCRIBE(GetOffersResponse, FIELDS(primary, secondary, oneTime, recurring))

std::shared_ptr<User::OfferProfile> GetOffersResponse::CreateOfferProfile() const {
    const auto profile = std::make_shared<User::OfferProfile>();
    DeserializeOfferProfile(profile.get());
    return profile;
}

void GetOffersResponse::DeserializeOfferProfile(User::OfferProfile* profile) const {
    if (!profile) return;
    const StoreInfo::OffersInfo& rules = GameCatalog::Get().GetStoreData().Info().offers;
    for (const Entry& entry : OfKnownPacks(primary)) profile->AddMainOffer(CreateOffer(OfferType::Primary, entry));
    // An absent list adds no slots at all, while an empty one adds five placeholders.
    if (secondary) AddSecondaryOffers(OfKnownPacks(*secondary), *profile);
    for (const Entry& entry : OfKnownPacks(oneTime)) {
        if (const auto trigger = TriggerOf(entry, rules.oneTime.triggers)) {
            profile->AddOneTimeOffer(CreateOffer(OfferType::OneTime, entry, 0, trigger));
        }
    }
    for (const Entry& entry : OfKnownPacks(recurring)) {
        if (const auto trigger = TriggerOf(entry, rules.recurring.triggers)) {
            profile->AddRecurringOffer(CreateOffer(OfferType::Recurring, entry, 0, {}, trigger));
        }
    }
}

} // namespace HandlerResponses
