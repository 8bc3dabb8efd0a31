/*
 * Gives the server's answer records the field tables by which `FromJson` fills them. The header
 * only forward-declares `Reward`, `GameMode` and `ClanProfile`, so their full definitions are
 * included here for the tables.
 */
#include "server/api/Responses.h"

#include "base/Fields.h"
#include "core/GameMode.h"
#include "data/rewards/Reward.h"
#include "server/api/ClanRecords.h"

namespace HandlerResponses {

// Records derived from `Response` list only the fields that they add. A new field must be entered
// in its table as well as in the struct.
DESCRIBE(Response, FIELDS(code))
DESCRIBE(FindMatchResponse, FIELDS(ip, port, map, squadId, mode, ticket))
DESCRIBE(PaymentResponse, FIELDS(orderId, receipt))
DESCRIBE(BuyResponse, FIELDS(response))
DESCRIBE(OpenChestResponse, FIELDS(reward))
DESCRIBE(OpenSeasonChestResponse, FIELDS(reward, seasonReset))
DESCRIBE(ApplyMembership, FIELDS(approved, clan))

DESCRIBE(QuestResponse, FIELDS(id, questPoints, lockedUntil))
DESCRIBE(QuestsResponse, FIELDS(unlockPoints, chestId, lastSkipped, quests))
DESCRIBE(ClaimQuestResponse, FIELDS(quests, reward))
DESCRIBE(OpenQuestChestResponse, FIELDS(reward, chestId, unlockPoints))

DESCRIBE(TopPlayersResponse::Player,
         FIELDS(name, publicId, position, elo, league, rank, deltaPosition, badge, clanName))
DESCRIBE(TopPlayersResponse, FIELDS(ranking, player))
DESCRIBE(TopClansResponse::Clan, FIELDS(name, badge, clanId, position, elo, membershipCount, deltaPosition))
DESCRIBE(TopClansResponse, FIELDS(ranking, clan))
DESCRIBE(SerachClansResponse::Clan, FIELDS(name, badge, id, elo, membershipCount))
DESCRIBE(SerachClansResponse, FIELDS(clans))

} // namespace HandlerResponses

namespace Account {

// `ReadLinkedAccount` fills this one from the "response" member.
DESCRIBE(AccountLinkData, FIELDS(accessToken, publicId))

} // namespace Account
