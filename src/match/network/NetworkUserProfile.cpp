/*
 * Builds a player's match profile, gathers its kills and used consumables, and turns it into its
 * network form and back. The match number and public id are joined into one user id, from which
 * the public id can be cut out again. Serialize and Deserialize must name the same values in the
 * same order, as nothing in the data marks where a field begins.
 */
#include "match/network/NetworkUserProfile.h"

#include "base/Fields.h"
#include "data/user/PublicProfile.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"

#include <algorithm>

// This list differs from what Serialize writes: the kills, deaths, score and objective points are
// named here but not sent there.
DESCRIBE(NetworkUserProfile, FIELDS(_userNick, _team, _userId, kills, deaths, score, objectivePoints, isReconnected))

NetworkUserProfile::NetworkUserProfile(std::string userNick, Team team, uint16_t matchPlayerId,
                                       std::string userPrivateRemoteId, std::string_view userPublicRemoteId,
                                       int32_t randomBaseSeed, uint32_t trophies, float trueElo, bool isBot,
                                       UniqueId botId)
    : RatedPlayer{.trophyCount = trophies, .trueElo = trueElo, .isBot = isBot},
      _userNick(std::move(userNick)),
      _team(team),
      _userId(fmt::format("{}|{}", matchPlayerId, userPublicRemoteId)),
      _userPrivateRemoteId(std::move(userPrivateRemoteId)),
      _randomBaseSeed(randomBaseSeed),
      _botId(botId) {}

// "7|abc" and "7|abc|x" both give "abc". An id without a bar, or with nothing after it, gives an
// empty string.
std::string NetworkUserProfile::PublicIdIn(std::string_view userId) {
    const size_t bar = userId.find('|');
    if (bar == std::string_view::npos) return {};
    const std::string_view rest = userId.substr(bar + 1);
    return std::string(rest.substr(0, rest.find('|')));
}

void NetworkUserProfile::AddToPlayerKillFeed(UniqueId ownCharId, UniqueId targetCharId, UniqueId weaponId,
                                             bool isHeadshot) {
    _playerKillFeed.push_back({ownCharId, targetCharId, weaponId, isHeadshot});
}

// Keeps one entry for each consumable. Using 2 and later 3 of the same one leaves a single entry,
// raised by 3.
void NetworkUserProfile::AddToPlayerUsedConsumables(UniqueId consumableId, int quantity) {
    const auto used = std::ranges::find(_usedConsumables, consumableId, &UsedConsumable::consumableId);
    if (used == _usedConsumables.end())
        _usedConsumables.push_back({consumableId, quantity});
    else
        used->IncreaseQuantity(quantity);
}

void NetworkUserProfile::Serialize(Engine::NetworkWriter& writer) const {
    writer.Write(_userNick, _team == Team::B, _userId, _randomBaseSeed, trophyCount, trueElo);
    // The public profile has to be set before a profile is sent.
    User::PublicProfile::SerializeBattleProfile(writer, Require(publicProfile));
    writer.WriteBool(isReconnected);
}

void NetworkUserProfile::Deserialize(Engine::NetworkReader& reader) {
    _userNick = reader.ReadText();
    _team = reader.ReadBool() ? Team::B : Team::A;
    reader.Read(_userId, _randomBaseSeed, trophyCount, trueElo);
    publicProfile = User::PublicProfile::DeserializeBattleProfile(reader);
    isReconnected = reader.ReadBool();
}
