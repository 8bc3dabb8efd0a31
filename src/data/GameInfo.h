#pragma once
#include "base/DateTime.h"
#include "base/OrderedMap.h"
#include "core/GameMode.h"
#include "core/UniqueId.h"
#include "data/Seniority.h"
#include "data/items/ItemKinds.h"

/// The global balance record, with the rules that need nothing else. `GameCatalog::Rules()` gives the current one.
/// Times are seconds.
struct GameInfo {
    DESCRIBED(GameInfo)

    struct WeaponPower {
        DESCRIBED(WeaponPower)
        float min = 0, max = 0;
    };

    struct GlobalInfo {
        DESCRIBED(GlobalInfo)
        /// The wait that one unit of hard currency buys off.
        float secondsPerHard = 0;
        /// Victories for each UTC day that pay the league's reward.
        int victoryRewardDailyLimit = 0;
        /// By tier.
        std::vector<WeaponPower> weaponsPower;
        /// Trophies above this league's threshold are halved at a season's end.
        int seasonResetStartLeague = 0;
        /// Free ones.
        int maxNameChanges = 0;
        int maxLoadouts = 0;
        /// A fraction.
        float synergyDamageIncrease = 0;

        /// The hard currency that skips a wait.
        int SkipCost(TimeSpan remainingTime) const;
    };

    struct RarityItem {
        DESCRIBED(RarityItem)
        /// The least master level of an item of this rarity.
        int initialLevel = 0;
        float softCost = 0, hardCost = 0;
    };

    struct ChestInfo {
        DESCRIBED(ChestInfo)
        int numberOfSlots = 0;
        UniqueId dailyChest, freeChest;
        /// What victories give, in order, over and over.
        std::vector<UniqueId> chestCycle;
        std::vector<UniqueId> questCycle;
    };

    struct PlayerLevelInfo {
        DESCRIBED(PlayerLevelInfo)
        int level = 0;
        /// The total at which the level is reached.
        int xp = 0;
        /// The highest weapon tier available from this level.
        int unlockedTier = 0;
        int unlockedOffers = 0, unlockedQuests = 0, unlockedVipQuests = 0;
        /// A `GameRewardData`.
        UniqueId reward;
    };

    struct PlayerRankInfo {
        DESCRIBED(PlayerRankInfo)
        int rank = 0;
        /// The total at which the rank is reached.
        int score = 0;
        /// Secondary offers and quest slots that are open at this rank.
        int unlockedOffers = 0, unlockedQuests = 0, unlockedVipQuests = 0;
        /// A `GameRewardData`.
        UniqueId reward;
    };

    struct PlayerInfo {
        DESCRIBED(PlayerInfo)
        std::vector<PlayerLevelInfo> levels;
        std::vector<PlayerRankInfo> ranks;

        /// Null beyond the table.
        const PlayerLevelInfo* FindLevel(int level) const;
        const PlayerRankInfo* FindRank(int rank) const;
        /// The highest that the total reaches; 0 when it reaches none.
        int LevelFor(int xp) const;
        int RankFor(int score) const;
    };

    struct UpgradeReward {
        DESCRIBED(UpgradeReward)
        int level = 0, xp = 0;
    };

    struct UpgradeInfo {
        DESCRIBED(UpgradeInfo)
        std::vector<UpgradeReward> characters;
    };

    struct GameClan {
        DESCRIBED(GameClan)
        using Seniority = ::Seniority;

        struct Membership {
            DESCRIBED(Membership)
            Seniority initialLevel = Seniority::undefined, ownerLevel = Seniority::undefined;
        };

        struct ClanChest {
            DESCRIBED(ClanChest)
            /// Weekdays; Sunday is 0.
            int contributionStartDay = 0, collectRewardStartDay = 0;
            UniqueId chestId;
            /// For each level of the chest, ascending.
            std::vector<int> requiredKills;

            /// -1 below the first level.
            int GetLevelForKill(int kills) const;
            /// Midnight of the next such weekday; a week ahead when that is today.
            static DateTime NextStartOf(int weekday, DateTime now);
        };

        /// Player ranks; the screens show them plus one.
        int minRankToJoinClan = 0, minRankToCreateClan = 0;
        Seniority minLevelToUpdateClan = Seniority::undefined;
        /// A `Seniority` as its number.
        int minRankToCreateInvitation = 0;
        int maxMembers = 0;
        Membership memberships;
        int clanMessageCooldown = 0;
        ClanChest chest;
    };

    struct Step {
        DESCRIBED(Step)
        UniqueId id;
        /// Finishing the step gives the first.
        std::vector<UniqueId> possibleChests;
    };

    struct Tutorial {
        DESCRIBED(Tutorial)
        std::vector<Step> steps;

        /// Null when the table has no such step.
        const Step* GetStep(UniqueId id) const;
    };

    struct Casual {
        DESCRIBED(Casual)

        struct ForceModeForStart {
            DESCRIBED(ForceModeForStart)
            GameMode gameMode = GameMode::Domination;
            int forceModeForNMatches = 0;
        };

        std::vector<GameMode> gameModes;
        int periodSeconds = 0;
        ForceModeForStart forceModeForStart;
    };

    struct Ranked {
        DESCRIBED(Ranked)
        int blockedForNMatches = 0;
    };

    struct MatchMaker {
        DESCRIBED(MatchMaker)
        Casual casual;
        Ranked ranked;
    };

    struct Quests {
        DESCRIBED(Quests)
        int skipHardCurrencyCost = 0;
        /// From one skip to the next free one.
        int skipCooldown = 0;
        int cooldownBetweenQuests = 0;
        UniqueId enableQuestAfterTutorial;
    };

    struct Map {
        DESCRIBED(Map)
        UniqueId mapId;
        int matchesToUnlock = 0;
        bool avaiable = false;
    };

    struct FeatureToggle {
        DESCRIBED(FeatureToggle)
        bool vipEnabled = false;
        bool storeSubmissionTestEnabled = false;
    };

    struct AdData {
        DESCRIBED(AdData)
        /// Free-gems videos for each UTC day, and the wait between two.
        int dailyLimit = 0, cooldownBetweenViews = 0;
        /// Videos that may speed up one chest, and what each takes off its timer.
        int accelerationsPerChest = 0, chestTimeReduction = 0;
    };

    GlobalInfo global;
    OrderedMap<Rarity, RarityItem> rarity;
    ChestInfo chest;
    PlayerInfo player;
    UpgradeInfo upgrades;
    GameClan clan;
    Tutorial tutorial;
    MatchMaker matchmaker;
    Quests quests;
    std::vector<Map> maps;
    FeatureToggle featureToggle;
    AdData ads;
};
