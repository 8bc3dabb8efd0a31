#pragma once
#include "match/network/NetworkUserProfile.h"

class ChestDataItem;

/// What the local player gained from a match, for the result screens.
struct MatchEndPlayerInfo {
    bool winner = false;
    int receivedTrophies = 0;
    int receivedScore = 0;
    /// Null unless a chest was won.
    std::shared_ptr<ChestDataItem> receivedChest;
    int receivedVictorySoft = 0;
    bool reachedVictorySoftDailyLimit = false;
};

/// The result of a match, as every device gets it.
struct MatchEndInfoMessage {
    DESCRIBED(MatchEndInfoMessage)

    struct RankingElement {
        DESCRIBED(RankingElement)
        std::string userId;
        int32_t score = 0, trophiesDelta = 0;
        float trueEloDelta = 0;
        int32_t kills = 0, deaths = 0;
        bool hasVip = false;

        std::string UserPublicRemoteId() const { return NetworkUserProfile::PublicIdIn(userId); }
    };

    MatchEndInfoMessage() = default;
    MatchEndInfoMessage(Team victoriousTeam, float victoriousTeamScore, float defeatedTeamScore,
                        const std::vector<NetworkUserProfilePtr>& userProfiles);

    void Serialize(Engine::NetworkWriter& writer) const;
    void Deserialize(Engine::NetworkReader& reader);

    /// None after a tie; the scores are then those of A and B.
    Team victoriousTeam = Team::None;
    float victoriousTeamScore = 0, defeatedTeamScore = 0;
    /// The winners first, and each team's best first.
    std::vector<RankingElement> ranking;
    /// Never sent: a device fills it in before it raises `MatchManager::AfterMatchEnded`.
    MatchEndPlayerInfo matchEndPlayerInfo;
};
