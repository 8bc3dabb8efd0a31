// The offers made to each player: main and secondary offers that take turns each period, and one-time and recurring
// offers that the store's triggers make.

#include "backend/players/Purchases.h"
#include "backend/server/Server.h"
#include "backend/store/StoreNotes.h"
#include "data/GameCatalog.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/store/StoreData.h"
#include "data/store/StorePackData.h"
#include "server/api/GetOffersResponse.h"
#include "server/api/Routes.h"

namespace Backend {

DESCRIBE(StoreNotes::Offer, FIELDS(id, packId, kind, place, period, expiresAt, claimed, isNew))
DESCRIBE(StoreNotes, FIELDS(offers, madeOneTime, transactions))

namespace {

using Kind = StoreNotes::Kind;
using Entry = HandlerResponses::GetOffersResponse::OfferResponse;
using TriggerType = StoreInfo::TriggerType;

/// An offer as a thing to sell: its pack's reward at its pack's price.
class OfferBuyable final : public Purchasing::IBuyable {
public:
    // The id is the offer's, not the pack's. The pack is held by reference, so the caller must
    // keep it alive as long as this object; BuyOffer does so with its local Ref.
    OfferBuyable(UniqueId id, const StorePackData& pack) : _id(id), _pack(pack) {}
    UniqueId GetUniqueId() const override { return _id; }
    ProfileChanges Rewards() const override { return _pack.Rewards(); }
    const Purchasing::BuyableInfo& BuyInfo() const override { return _pack.BuyInfo(); }

private:
    UniqueId _id;
    const StorePackData& _pack;
};

// Callers test the result, since a player's notes may name a pack that the catalogue does not
// hold.
Ref<StorePackData> PackOf(UniqueId id) {
    return GameCatalog::Get().PacksDictionary().ValueOr(id);
}

// Tells whether the profile meets the trigger's condition now; nothing is remembered between
// calls. A type not listed here never fires, be it as the start or the end of an offer.
bool Fires(const StoreInfo::TriggerInfo& trigger, const User::PrivateProfile& profile) {
    const User::PlayerInventory& inventory = profile.Inventory();
    const auto owns = [&](UniqueId item) {
        const auto found = inventory.GetItem(item);
        return found && found->Owned();
    };
    switch (trigger.type) {
    case TriggerType::TotalBattleCount: return profile.BattleStats().Matches() >= trigger.totalBattleCount;
    case TriggerType::NewLeagueReached: return profile.League() >= trigger.league;
    case TriggerType::NewWeaponReceived: return owns(trigger.weaponId);
    case TriggerType::NewCharacterReceived:
        // Owning the character is not enough: with a characterUnlockIndex of 2, the player needs
        // at least three characters.
        return owns(trigger.characterId) && std::ssize(inventory.OwnedCharacters()) > trigger.characterUnlockIndex;
    default: return false;
    }
}

// Keeps each player's offers in their StoreNotes. GetOffers and BuyOffer first call Update, which
// drops what has expired and adds what is due; the viewing and dismissing routes change the stored
// list as it stands. The rotation follows the server's rules, copied at construction, while the
// triggers are read from the catalogue at each use.
class Offers final : public Service {
public:
    explicit Offers(Server& server) {
        server.Serve(MetagameRoutes::GetOffersRoute, Server::Access::LoggedIn, this, &Offers::GetOffers);
        server.Serve(MetagameRoutes::ViewOffersRoute, Server::Access::LoggedIn, this, &Offers::ViewOffers);
        server.Serve(MetagameRoutes::ViewAllPrimaryAndSecondaryOffersRoute, Server::Access::LoggedIn, this,
                     &Offers::ViewMainOffers);
        server.Serve(MetagameRoutes::BuyOfferRoute, Server::Access::LoggedIn, this, &Offers::BuyOffer);
        server.Serve(MetagameRoutes::DismissOneTimeOfferRoute, Server::Access::LoggedIn, this, &Offers::Dismiss);
        _rules = server.Rules().offers;
    }

private:
    Json GetOffers(Request& request) {
        Player& player = request.Caller();
        StoreNotes& notes = Update(player);
        HandlerResponses::GetOffersResponse answer;
        answer.code = "200";
        // Filled in even when there are no secondary offers, so that the answer holds an empty
        // list and not an absent one.
        answer.secondary.emplace();
        for (const StoreNotes::Offer& offer : notes.offers) {
            const Ref<StorePackData> pack = PackOf(offer.packId);
            // An offer without a pack is left out of the answer but stays in the notes.
            if (!pack) continue;
            Entry entry{.id = offer.id,
                        .packId = offer.packId,
                        .expiresAt = offer.expiresAt,
                        .claimed = offer.claimed,
                        .reward = std::make_shared<Reward>(pack->Info().reward),
                        .isNew = offer.isNew};
            switch (offer.kind) {
            case Kind::Primary: answer.primary.push_back(entry); break;
            case Kind::Secondary: answer.secondary->push_back(entry); break;
            case Kind::OneTime: answer.oneTime.push_back(entry); break;
            case Kind::Recurring: answer.recurring.push_back(entry); break;
            }
        }
        return ToJson(answer);
    }

    // The first view starts the clock of a one-time or recurring offer, which is made without an
    // end. With a lifetime of 3600 seconds, one first seen at 12:00 ends at 13:00, and later views
    // do not move that. Rotating offers already carry the end of their period. Ids that match no
    // offer are ignored.
    Json ViewOffers(Request& request) {
        StoreNotes& notes = request.Caller().Notes<StoreNotes>();
        const auto ids = request.Argument<std::vector<UniqueId>>("offerIDs");
        for (StoreNotes::Offer& offer : notes.offers) {
            if (std::ranges::find(ids, offer.id) == ids.end()) continue;
            offer.isNew = false;
            if (!offer.expiresAt) offer.expiresAt = Clock::UtcNow().AddSeconds(Lifetime(offer));
        }
        return Request::Done();
    }

    Json ViewMainOffers(Request& request) {
        for (StoreNotes::Offer& offer : request.Caller().Notes<StoreNotes>().offers)
            if (offer.kind == Kind::Primary || offer.kind == Kind::Secondary) offer.isNew = false;
        return Request::Done();
    }

    Json BuyOffer(Request& request) {
        Player& player = request.CallerInSync();
        // Update comes first, so an offer that has just ended cannot be found. The reference
        // points into the notes' vector and holds only while no offer is added or removed.
        StoreNotes::Offer& offer = Find(Update(player), request.Argument<UniqueId>("offerId"));
        Demand(!offer.claimed, "That offer has been bought already", Refusal::Forbidden);
        const Ref<StorePackData> pack = PackOf(offer.packId);
        Demand(static_cast<bool>(pack), "That offer's pack is gone", Refusal::NotFound);
        Purchase(player.Profile(), OfferBuyable(offer.id, *pack));
        // Set after the purchase, so that one which throws leaves the offer open. The bought offer
        // stays in the list: there it keeps Rotate from filling its place again in the same
        // period, and MakeRecurring from making a second one for the pack.
        offer.claimed = true;
        return Request::Done();
    }

    Json Dismiss(Request& request) {
        StoreNotes::Offer& offer = Find(request.Caller().Notes<StoreNotes>(), request.Argument<UniqueId>("offerId"));
        // The next Update removes the offer, as an end equal to the present counts as past. A
        // dismissed one-time offer does not return, because its pack remains in madeOneTime.
        offer.expiresAt = Clock::UtcNow();
        return Request::Done();
    }

    /// Expired and unknown offers are refused alike.
    static StoreNotes::Offer& Find(StoreNotes& notes, UniqueId id) {
        const auto offer = std::ranges::find(notes.offers, id, &StoreNotes::Offer::id);
        Demand(offer != notes.offers.end(), "There is no such offer, or it has ended", Refusal::NotFound);
        return *offer;
    }

    // Seconds from the first view to the end, taken from the first trigger of the offer's kind
    // that names its pack. Without such a trigger it is 0, so ViewOffers ends the offer at once.
    static int Lifetime(const StoreNotes::Offer& offer) {
        const StoreInfo::OffersInfo& rules = GameCatalog::Get().GetStoreData().Info().offers;
        if (offer.kind == Kind::OneTime) {
            for (const auto& trigger : rules.oneTime.triggers)
                if (trigger.packId == offer.packId) return trigger.timeout;
        } else if (offer.kind == Kind::Recurring) {
            for (const auto& trigger : rules.recurring.triggers)
                if (trigger.packId == offer.packId) return trigger.frequency;
        }
        return 0;
    }

    /// Brings the player's offers up to now: a new turn of the rotation, the triggers that fired, and none expired.
    StoreNotes& Update(Player& player) {
        StoreNotes& notes = player.Notes<StoreNotes>();
        const DateTime now = Clock::UtcNow();
        // Expired offers must go before new ones are made, since MakeRecurring takes any offer
        // still listed as a reason not to make another. One that ends here can thus be made again
        // in the same call. Offers without an end, not yet viewed, stay.
        std::erase_if(notes.offers, [now](const StoreNotes::Offer& offer) {
            return offer.expiresAt && *offer.expiresAt <= now && offer.kind != Kind::OneTime;
        });
        std::erase_if(notes.offers, [now](const StoreNotes::Offer& offer) {
            return offer.kind == Kind::OneTime && offer.expiresAt && *offer.expiresAt <= now;
        });
        Rotate(notes, now);
        MakeOneTime(notes, player.Profile());
        MakeRecurring(notes, player.Profile());
        return notes;
    }

    void Rotate(StoreNotes& notes, DateTime now) const {
        // Without a positive period there is no rotation, and the division below needs one.
        if (_rules.periodSeconds <= 0) return;
        // Periods are counted from the Unix epoch, so they turn at the same moment for all
        // players. With 86400 seconds and a count of 20000, the offers end at 20001 * 86400, and a
        // list of three packs gives index 20000 % 3 = 2.
        const int64_t period = now.UnixSeconds() / _rules.periodSeconds;
        const DateTime ends = DateTime::FromUnixSeconds((period + 1) * _rules.periodSeconds);
        const auto place = [&](Kind kind, int index, const std::vector<UniqueId>& packs) {
            if (packs.empty()) return;
            const auto current = std::ranges::find_if(notes.offers, [&](const StoreNotes::Offer& offer) {
                return offer.kind == kind && offer.place == index;
            });
            // An offer of this period is kept, bought or not, with its id and its isNew mark. One
            // from another period is replaced, even if its stored end has not come, as can happen
            // when the period's length changes.
            if (current != notes.offers.end() && current->period == period) return;
            if (current != notes.offers.end()) notes.offers.erase(current);
            notes.offers.push_back({.id = UniqueId::Generate(),
                                    .packId = packs[period % std::ssize(packs)],
                                    .kind = kind,
                                    .place = index,
                                    .period = period,
                                    .expiresAt = ends});
        };
        place(Kind::Primary, 0, _rules.primary);
        // Each inner list is one secondary place with a rotation of its own. An empty list leaves
        // its place as it is.
        for (int index = 0; index < std::ssize(_rules.secondary); ++index)
            place(Kind::Secondary, index, _rules.secondary[index]);
        // Secondary offers are answered by place.
        std::ranges::stable_sort(notes.offers, {},
                                 [](const StoreNotes::Offer& offer) { return std::pair(offer.kind, offer.place); });
    }

    // Each pack is offered once per player, for good. A trigger without a start never makes an
    // offer, and one whose end condition already holds is passed over.
    static void MakeOneTime(StoreNotes& notes, const User::PrivateProfile& profile) {
        for (const auto& trigger : GameCatalog::Get().GetStoreData().Info().offers.oneTime.triggers) {
            if (std::ranges::find(notes.madeOneTime, trigger.packId) != notes.madeOneTime.end()) continue;
            const bool started = trigger.triggerStart && Fires(*trigger.triggerStart, profile);
            const bool ended = trigger.triggerEnd && Fires(*trigger.triggerEnd, profile);
            // A pack missing from the catalogue is skipped before it is recorded, so its offer can
            // still be made once the pack is there.
            if (!started || ended || !PackOf(trigger.packId)) continue;
            notes.madeOneTime.push_back(trigger.packId);
            notes.offers.push_back({.id = UniqueId::Generate(), .packId = trigger.packId, .kind = Kind::OneTime});
        }
    }

    // The balance must be strictly below the limit: with lowCurrency at 50, a player with 49 gets
    // the offer and one with 50 does not. There is one offer per pack at a time; the balance
    // rising again does not withdraw it.
    static void MakeRecurring(StoreNotes& notes, const User::PrivateProfile& profile) {
        for (const auto& trigger : GameCatalog::Get().GetStoreData().Info().offers.recurring.triggers) {
            const bool low = trigger.triggerStart && profile.HardCurrency() < trigger.triggerStart->lowCurrency;
            const bool made = std::ranges::any_of(notes.offers, [&](const StoreNotes::Offer& offer) {
                return offer.kind == Kind::Recurring && offer.packId == trigger.packId;
            });
            if (low && !made && PackOf(trigger.packId))
                notes.offers.push_back({.id = UniqueId::Generate(), .packId = trigger.packId, .kind = Kind::Recurring});
        }
    }

    ServerRules::Offers _rules;
};

BACKEND_SERVICE(Offers);

} // namespace
} // namespace Backend
