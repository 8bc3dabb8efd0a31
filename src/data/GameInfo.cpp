/*
 * Lists the fields of the balance record and answers the questions that its tables settle alone:
 * the price of a skip, the level or rank for a total, the clan chest's level and its next start
 * day. Exact lookups go through FindRow and return pointers, which must not outlive a change of
 * the tables. Threshold lookups scan the rows and return plain numbers. None of these methods
 * changes the record or caches a result.
 */
#include "data/GameInfo.h"

#include "base/Fields.h"
#include "data/FindRow.h"
#include "engine/math/Math.h"

#include <algorithm>

// FIELD_AS ties a member to a data key that differs from its C++ name: requiredKills goes under
// "levels", mapId under "id".
DESCRIBE(GameInfo,
         FIELDS(global, rarity, chest, player, upgrades, clan, tutorial, matchmaker, quests, maps, featureToggle, ads),
         MARKED("Viewer:DictionaryViewer", rarity))
DESCRIBE(GameInfo::WeaponPower, FIELDS(min, max))
DESCRIBE(GameInfo::GlobalInfo, FIELDS(secondsPerHard, victoryRewardDailyLimit, weaponsPower, seasonResetStartLeague,
                                      maxNameChanges, maxLoadouts, synergyDamageIncrease))
DESCRIBE(GameInfo::RarityItem, FIELDS(initialLevel, softCost, hardCost))
DESCRIBE(GameInfo::ChestInfo, FIELDS(numberOfSlots, dailyChest, freeChest, chestCycle, questCycle),
         MARKED("Viewer:UniqueIdViewer", dailyChest, freeChest),
         MARKED("Viewer:UniqueIdArrayViewer", chestCycle, questCycle))
DESCRIBE(GameInfo::PlayerLevelInfo,
         FIELDS(level, xp, unlockedTier, unlockedOffers, reward, unlockedQuests, unlockedVipQuests),
         MARKED("Viewer:UniqueIdViewer", reward))
DESCRIBE(GameInfo::PlayerRankInfo, FIELDS(rank, unlockedOffers, unlockedQuests, unlockedVipQuests, score, reward),
         MARKED("Viewer:UniqueIdViewer", reward))
DESCRIBE(GameInfo::PlayerInfo, FIELDS(levels, ranks))
DESCRIBE(GameInfo::UpgradeReward, FIELDS(level, xp))
DESCRIBE(GameInfo::UpgradeInfo, FIELDS(characters))
DESCRIBE(GameInfo::GameClan::Membership, FIELDS(initialLevel, ownerLevel))
DESCRIBE(GameInfo::GameClan::ClanChest, FIELDS(contributionStartDay, collectRewardStartDay, chestId),
         FIELD_AS(requiredKills, "levels"), MARKED("Viewer:UniqueIdViewer", chestId), MARKED("List", requiredKills),
         MARKED("Viewer:UniqueIdArrayViewer", requiredKills))
DESCRIBE(GameInfo::GameClan, FIELD_AS(minRankToJoinClan, "minLevelToJoinClan"),
         FIELD_AS(minRankToCreateClan, "minLevelToCreateClan"),
         FIELD_AS(minRankToCreateInvitation, "minLevelToCreateInvitation"), FIELD_AS(memberships, "membership"),
         FIELDS(minLevelToUpdateClan, maxMembers, clanMessageCooldown, chest))
DESCRIBE(GameInfo::Step, FIELDS(id, possibleChests), MARKED("Viewer:UniqueIdViewer", id),
         MARKED("Viewer:UniqueIdArrayViewer", possibleChests))
DESCRIBE(GameInfo::Tutorial, FIELDS(steps))
DESCRIBE(GameInfo::Casual::ForceModeForStart, FIELDS(gameMode, forceModeForNMatches))
DESCRIBE(GameInfo::Casual, FIELDS(gameModes, periodSeconds, forceModeForStart))
DESCRIBE(GameInfo::Ranked, FIELDS(blockedForNMatches))
DESCRIBE(GameInfo::MatchMaker, FIELDS(casual, ranked))
DESCRIBE(GameInfo::Quests, FIELDS(skipHardCurrencyCost, skipCooldown, cooldownBetweenQuests, enableQuestAfterTutorial))
DESCRIBE(GameInfo::Map, FIELD_AS(mapId, "id"), FIELDS(matchesToUnlock, avaiable),
         MARKED("Viewer:UniqueIdViewer", mapId))
DESCRIBE(GameInfo::FeatureToggle, FIELDS(vipEnabled, storeSubmissionTestEnabled))
DESCRIBE(GameInfo::AdData, FIELDS(dailyLimit, cooldownBetweenViews, accelerationsPerChest, chestTimeReduction))

namespace {

// Shared by LevelFor and RankFor, which pass the columns to read as member pointers. With
// thresholds 0, 100 and 250 for numbers 1, 2 and 3, a total of 120 gives 2.
template <class Row> int HighestReached(const std::vector<Row>& rows, int Row::* number, int Row::* threshold,
                                        int total) {
    // Stays 0 for an empty table or a total below every threshold.
    int highest = 0;
    // A total equal to the threshold counts as reached. Taking the maximum instead of the last
    // match makes the result independent of row order.
    for (const Row& row : rows)
        if (row.*threshold <= total) highest = std::max(highest, row.*number);
    return highest;
}

} // namespace

int GameInfo::GlobalInfo::SkipCost(TimeSpan remainingTime) const {
    // Rounds up, so a started unit is paid in full: at 60 seconds per unit, 61 seconds cost 2 and
    // 60 cost 1. The division needs a secondsPerHard above zero, which the default is not.
    return Math::CeilToInt(static_cast<float>(remainingTime.TotalSeconds()) / secondsPerHard);
}

const GameInfo::PlayerLevelInfo* GameInfo::PlayerInfo::FindLevel(int level) const {
    return FindRow(levels, &PlayerLevelInfo::level, level);
}

const GameInfo::PlayerRankInfo* GameInfo::PlayerInfo::FindRank(int rank) const {
    return FindRow(ranks, &PlayerRankInfo::rank, rank);
}

int GameInfo::PlayerInfo::LevelFor(int xp) const {
    return HighestReached(levels, &PlayerLevelInfo::level, &PlayerLevelInfo::xp, xp);
}

int GameInfo::PlayerInfo::RankFor(int score) const {
    return HighestReached(ranks, &PlayerRankInfo::rank, &PlayerRankInfo::score, score);
}

int GameInfo::GameClan::ClanChest::GetLevelForKill(int kills) const {
    // Finds the first level still out of reach, which is right only while requiredKills ascends.
    // Reaching a requirement exactly counts.
    const auto unreached = std::ranges::find_if(requiredKills, [&](int required) { return required > kills; });
    // The level is the zero-based index before that one. With 10, 20 and 50 required, 20 kills
    // stop at index 2 and give level 1; 5 kills give -1, and 60 run to the end and give 2.
    return static_cast<int>(unreached - requiredKills.begin()) - 1;
}

DateTime GameInfo::GameClan::ClanChest::NextStartOf(int weekday, DateTime now) {
    constexpr int Week = 7;
    // Adding a week first keeps the dividend from going negative, since % keeps its sign in C++.
    // From Wednesday (3) to Monday (1) it is (1 + 7 - 3) % 7 = 5 days.
    const int days = (weekday + Week - now.DayOfWeek()) % Week;
    return now.Date().AddDays(days == 0 ? Week : days);
}

const GameInfo::Step* GameInfo::Tutorial::GetStep(UniqueId id) const {
    return FindRow(steps, &Step::id, id);
}
