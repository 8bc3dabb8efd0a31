/*
 * Lists the fields of the match report's records, which both clients' match-end requests carry; a
 * new member must be added here too.
 */
#include "server/api/MatchReport.h"

#include "base/Fields.h"

namespace MatchReport {

DESCRIBE(KillFeed, FIELDS(ownCharId, targetCharId, weaponId, isHeadshot))
DESCRIBE(UsedConsumable, FIELDS(consumableId, quantity))
DESCRIBE(Player, FIELDS(playerPublicId, winner, eloDelta, trueEloDelta, scoreDelta, kills, deaths, killFeed,
                        usedConsumables, hasVip))
DESCRIBE(Bot, FIELDS(botId, trueEloDelta))

} // namespace MatchReport
