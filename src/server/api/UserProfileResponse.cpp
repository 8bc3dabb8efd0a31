/*
 * Names the fields of the response types, each list completing the DESCRIBED declaration inside
 * its struct. A field added to a struct needs its name added here too, or the description won't
 * include it. Inner types come before the types that hold them, from the small records up to the
 * whole profile answer and then the match server's view of a joining player. The includes bring in
 * the enums and clan records that the fields use.
 */
#include "server/api/UserProfileResponse.h"

#include "base/Fields.h"
#include "core/GameMode.h"
#include "core/Team.h"
#include "server/api/ClanRecords.h"

namespace HandlerResponses {

// The names are the members' own, so spelling and case must match the struct, capitals included.
DESCRIBE(AdsResponse, FIELDS(Counter, LastTimeGems))
DESCRIBE(Chat, FIELDS(url, historyUrl, ssl))
DESCRIBE(CurrentMatch, FIELDS(ip, port, map, team, mode, ticket))

DESCRIBE(UserProfileResponse::ProfileMetadataVictoryReward, FIELDS(count))
DESCRIBE(UserProfileResponse::ProfileMetadata,
         FIELDS(receivedChests, victoryRewardCounter, nameChangesUsed, deviceMatches))
DESCRIBE(UserProfileResponse::TutorialResponse, FIELDS(steps))
DESCRIBE(UserProfileResponse::Profile,
         FIELDS(accessToken, publicId, name, softCurrency, hardCurrency, paying, clanId, xp, level, elo, trueElo, score,
                rank, league, battles, wins, loses, kills, deaths, distanceRun, updatedAt, metadata,
                bannedFromChatUntil, vipExpiration, stats, tutorials, seasonReset, loadouts))
DESCRIBE(UserProfileResponse::ChestResponse, FIELDS(id, league, unlockPoints, lockedUntil, avaiableAdAccelerations))
DESCRIBE(UserProfileResponse::ChestsResponse, FIELDS(dailyChest, freeChest, chests, pendingChests))
DESCRIBE(UserProfileResponse::UserClan, FIELDS(name, level, elo, badge, membershipCount, pendingInvites, messages))
DESCRIBE(UserProfileResponse,
         FIELDS(player, clan, weapons, characters, consumables, ads, chestSlots, chat, currentMatch))

DESCRIBE(UserMatchProfileResponse::Info, FIELDS(mapName, mode, team))
DESCRIBE(UserMatchProfileResponse::Clan, FIELDS(name, badge))
DESCRIBE(UserMatchProfileResponse::BotResponse, FIELDS(botId, trueElo))
DESCRIBE(UserMatchProfileResponse, FIELDS(playerPrivateId, playerProfile, roomInfo, clan, bots))

} // namespace HandlerResponses
