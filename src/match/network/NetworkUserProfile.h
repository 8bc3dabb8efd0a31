#pragma once
#include "core/Team.h"
#include "match/RatedPlayer.h"
#include "server/api/MatchReport.h"

#include <memory>

namespace User {
struct PublicProfile;
}

/// A player's identity and record in one match. Two profiles are equal when their `UserId` is.
/// Its wire form carries the nick, team, id, seed, trophies, rating, public profile and `isReconnected`, and no more.
struct NetworkUserProfile : RatedPlayer {
    DESCRIBED(NetworkUserProfile)

    using KillFeed = MatchReport::KillFeed;
    using UsedConsumable = MatchReport::UsedConsumable;

    NetworkUserProfile() = default;
    NetworkUserProfile(std::string userNick, Team team, uint16_t matchPlayerId, std::string userPrivateRemoteId,
                       std::string_view userPublicRemoteId, int32_t randomBaseSeed, uint32_t trophies, float trueElo,
                       bool isBot, UniqueId botId);

    /// What follows the first bar of a `UserId`, up to any further one.
    static std::string PublicIdIn(std::string_view userId);

    const std::string& UserNick() const { return _userNick; }
    Team UserTeam() const { return _team; }
    /// Unique in the match: its number there, "|", and the public id.
    const std::string& UserId() const { return _userId; }
    /// Empty for a bot that replaces nobody.
    std::string UserPublicRemoteId() const { return PublicIdIn(_userId); }
    /// By this a returning player is known. Empty on a client.
    const std::string& UserPrivateRemoteId() const { return _userPrivateRemoteId; }
    int32_t RandomBaseSeed() const { return _randomBaseSeed; }
    /// False on a client, which is not told.
    bool IsBot() const { return isBot; }
    UniqueId BotId() const { return _botId; }

    const std::vector<KillFeed>& PlayerKillFeed() const { return _playerKillFeed; }
    void AddToPlayerKillFeed(UniqueId ownCharId, UniqueId targetCharId, UniqueId weaponId, bool isHeadshot);
    void ClearPlayerKillFeed() { _playerKillFeed.clear(); }
    const std::vector<UsedConsumable>& UsedConsumables() const { return _usedConsumables; }
    void AddToPlayerUsedConsumables(UniqueId consumableId, int quantity);

    bool operator==(const NetworkUserProfile& other) const { return _userId == other._userId; }

    /// Team None arrives as A.
    void Serialize(Engine::NetworkWriter& writer) const;
    void Deserialize(Engine::NetworkReader& reader);

    std::shared_ptr<User::PublicProfile> publicProfile;
    int kills = 0, deaths = 0, score = 0;
    float objectivePoints = 0;
    int weaponSwitchCount = 0;
    bool winner = false;
    /// Its player object has been spawned.
    bool ready = false;
    /// It was kept for a player who left, and has been handed back.
    bool isReconnected = false;

private:
    std::string _userNick;
    Team _team = Team::A;
    std::string _userId, _userPrivateRemoteId;
    int32_t _randomBaseSeed = 0;
    UniqueId _botId;
    std::vector<KillFeed> _playerKillFeed;
    std::vector<UsedConsumable> _usedConsumables;
};

using NetworkUserProfilePtr = std::shared_ptr<NetworkUserProfile>;
