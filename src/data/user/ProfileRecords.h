#pragma once
#include "base/DateTime.h"
#include "base/Described.h"
#include "core/UniqueId.h"

#include <memory>

namespace Clan {
struct Icon;
}

// The parts of the profile answer that the player model keeps as they are. In all answer records a member is named
// by its JSON key, and an absent key leaves the zero value.
namespace HandlerResponses {

/// Each counter also stands under its key with an upper-case initial.
struct BattleStatsProfileResponse {
    DESCRIBED(BattleStatsProfileResponse)
    int wins = 0;
    int losses = 0;
    int kills = 0;
    int deaths = 0;
    int matches = 0;
    /// The highest trophy count reached.
    int maxElo = 0;
};

struct SeasonReset {
    DESCRIBED(SeasonReset)

    struct LastSeason {
        DESCRIBED(LastSeason)
        int elo = 0;
        int league = 0;
        bool canClaimReward = false;
        int maxElo = 0;
    };
    struct CurrentSeason {
        DESCRIBED(CurrentSeason)
        std::optional<DateTime> endDate;
        int maxElo = 0;
    };
    struct BestSeason {
        DESCRIBED(BestSeason)
        int maxElo = 0;
    };

    std::optional<LastSeason> lastSeason;
    std::optional<CurrentSeason> currentSeason;
    std::optional<BestSeason> bestSeason;
};

struct Skin {
    DESCRIBED(Skin)
    UniqueId skinId;
    bool equipped = false;
};

struct PendingInvite {
    DESCRIBED(PendingInvite)
    std::string name;
    std::shared_ptr<Clan::Icon> badge;
    /// Of the inviting clan.
    UniqueId publicId;
};

struct ClanMessage {
    DESCRIBED(ClanMessage)
    std::string title;
    std::string message;
    std::string senderName;
    std::string senderClanName;
    std::shared_ptr<Clan::Icon> senderClanBadge;
    DateTime createdAt;
};

} // namespace HandlerResponses
