/*
 * Maps the answer records of the profile between JSON keys and struct members. FIELDS uses the
 * member's own name as the key and FIELD_AS gives another one, so the battle counters are listed
 * twice to be found as "Wins" and as "wins". A new member has to be listed here as well as in its
 * struct.
 */
#include "data/user/ProfileRecords.h"

#include "base/JsonMapping.h"
#include "server/api/ClanRecords.h"

namespace HandlerResponses {

DESCRIBE(SeasonReset::LastSeason, FIELDS(elo, league, canClaimReward, maxElo))
DESCRIBE(SeasonReset::CurrentSeason, FIELDS(endDate, maxElo))
DESCRIBE(SeasonReset::BestSeason, FIELDS(maxElo))
DESCRIBE(SeasonReset, FIELDS(lastSeason, currentSeason, bestSeason))
DESCRIBE(Skin, FIELDS(skinId, equipped))
DESCRIBE(PendingInvite, FIELDS(name, badge, publicId))
DESCRIBE(ClanMessage, FIELDS(title, message, senderName, senderClanName, senderClanBadge, createdAt))
DESCRIBE(BattleStatsProfileResponse, FIELD_AS(wins, "Wins"), FIELD_AS(losses, "Losses"), FIELD_AS(kills, "Kills"),
         FIELD_AS(deaths, "Deaths"), FIELD_AS(matches, "Matches"), FIELD_AS(maxElo, "MaxElo"),
         FIELDS(wins, losses, kills, deaths, matches, maxElo))

} // namespace HandlerResponses
