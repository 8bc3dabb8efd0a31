#pragma once
#include "data/user/ProfileRecords.h"

#include <vector>

struct Reward;
enum class GameMode;

namespace Clan {
struct ClanProfile;
}

namespace HandlerResponses {

struct Response {
    DESCRIBED(Response)
    /// The operation's result, such as "200".
    std::string code;
};

/// The match room; it arrives by push.
struct FindMatchResponse : Response {
    DESCRIBED(FindMatchResponse)
    std::string ip;
    int port = 0;
    UniqueId map;
    UniqueId squadId;
    GameMode mode{};
    /// The seat's proof, which the match server asks the back end to check: for this player only.
    std::string ticket;
};

struct BuyResponse : Response {
    DESCRIBED(BuyResponse)
    std::shared_ptr<Reward> response;
};

struct OpenChestResponse : Response {
    DESCRIBED(OpenChestResponse)
    std::shared_ptr<Reward> reward;
};

struct OpenSeasonChestResponse : Response {
    DESCRIBED(OpenSeasonChestResponse)
    std::shared_ptr<Reward> reward;
    std::shared_ptr<SeasonReset> seasonReset;
};

struct ApplyMembership : Response {
    DESCRIBED(ApplyMembership)
    bool approved = false;
    std::shared_ptr<Clan::ClanProfile> clan;
};

/// One with an empty id and a `lockedUntil` is an empty quest slot that waits until then.
struct QuestResponse {
    DESCRIBED(QuestResponse)
    UniqueId id;
    /// The progress so far.
    int questPoints = 0;
    std::optional<DateTime> lockedUntil;
};

struct QuestsResponse {
    DESCRIBED(QuestsResponse)
    /// Collected towards the quest chest.
    int unlockPoints = 0;
    UniqueId chestId;
    DateTime lastSkipped;
    std::vector<QuestResponse> quests;
};

struct ClaimQuestResponse {
    DESCRIBED(ClaimQuestResponse)
    std::vector<QuestResponse> quests;
    std::shared_ptr<Reward> reward;
};

struct OpenQuestChestResponse {
    DESCRIBED(OpenQuestChestResponse)
    std::shared_ptr<Reward> reward;
    /// The next quest chest, and the points it starts with.
    UniqueId chestId;
    int unlockPoints = 0;
};

struct TopPlayersResponse : Response {
    DESCRIBED(TopPlayersResponse)

    struct Player {
        DESCRIBED(Player)
        std::string name;
        UniqueId publicId;
        int position = 0;
        int elo = 0;
        int league = 0;
        int rank = 0;
        int deltaPosition = 0;
        std::shared_ptr<::Clan::Icon> badge;
        std::string clanName;
    };

    std::vector<Player> ranking;
    /// The asking player's own row.
    std::optional<Player> player;
};

struct TopClansResponse : Response {
    DESCRIBED(TopClansResponse)

    struct Clan {
        DESCRIBED(Clan)
        std::string name;
        std::shared_ptr<::Clan::Icon> badge;
        UniqueId clanId;
        int position = 0;
        int elo = 0;
        int membershipCount = 0;
        int deltaPosition = 0;
    };

    std::vector<Clan> ranking;
    /// The row of the asking player's own clan.
    std::optional<Clan> clan;
};

/// A payment that the payment service has taken: its order id and the receipt that it signed.
struct PaymentResponse {
    DESCRIBED(PaymentResponse)
    std::string orderId, receipt;
};

struct SerachClansResponse : Response {
    DESCRIBED(SerachClansResponse)

    struct Clan {
        DESCRIBED(Clan)
        std::string name;
        std::shared_ptr<::Clan::Icon> badge;
        UniqueId id;
        int elo = 0;
        int membershipCount = 0;
    };

    std::vector<Clan> clans;
};

} // namespace HandlerResponses

namespace Account {

/// The game account that is bound to an account of a social platform.
struct AccountLinkData {
    DESCRIBED(AccountLinkData)
    /// Its login token: never log it.
    UniqueId accessToken;
    UniqueId publicId;
};

} // namespace Account
