/*
 * Checks how MatchBotSettings turns trophies, rank and the server's bot list into a row of bot
 * equipment and a range of ranks, and how its static generators turn such a row into weapons,
 * heroes and loadouts. The generators draw at random, so the tests repeat the draw and check what
 * must hold for every result or for the results taken together. Rows come from the shared game
 * catalog or are written out in the test. The last test draws bot names from a small database of
 * its own.
 */
#include "match/manager/MatchBotSettings.h"

#include "data/LeagueData.h"
#include "data/NameDatabase.h"
#include "data/SignedInPlayer.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "engine/assets/Resources.h"
#include "support/EngineTest.h"

#include <set>

namespace {

struct BotSettings : PlayerTest {
    // Writes to the first league of the shared catalog. GenerateBotLoadouts takes no cooldown as
    // an argument, so a test can reach it only through this state.
    static void SetCooldown(int seconds) {
        Recalibrate(*GameCatalog::Get().Leagues().front(),
                    [&](LeagueInfo& league) { league.respawnCooldownSeconds = seconds; });
    }
};

} // namespace

TEST_F(BotSettings, TheRowFollowsTheServersBotOrElseTheTrophies) {
    EXPECT_EQ(MatchBotSettings(499, 0).BotIndex(), 1);
    // An id that matches no bot falls back to the trophies: 499 gives row 1 and 500 gives row 2,
    // whatever the number beside the unknown id.
    EXPECT_EQ(MatchBotSettings(500, 0, {{Id("bot/unknown"), 7}}).BotIndex(), 2);
    // A known bot wins over the trophies, which alone would give 2 here.
    EXPECT_EQ(MatchBotSettings(500, 0, {{Id("bot/elite"), 7}, {Id("bot/recruit"), 1}}).BotIndex(), 4);

    // With trophies below every row the index is -1, yet Row() still gives 0, so it can be used as
    // an index without a check.
    const MatchBotSettings belowAll(-1, 0);
    EXPECT_EQ(belowAll.BotIndex(), -1);
    EXPECT_EQ(belowAll.Row(), 0u);
}

TEST_F(BotSettings, RanksLieAroundThePlayersWithinTheBadges) {
    // The range is one rank to each side, cut off at both ends: 0 gives 0 to 1 instead of -1 to 1,
    // and 14 gives 13 to 14 instead of 13 to 15.
    for (const auto [rank, least, most] : {std::array{0, 0, 1}, {5, 4, 6}, {14, 13, 14}}) {
        const MatchBotSettings settings(0, rank);
        EXPECT_EQ(std::pair(settings.MatchRankMin(), settings.MatchRankMax()), std::pair(least, most));
    }
}

TEST_F(BotSettings, OnlyWeaponLevelsStayBelowTheirMaximum) {
    // Both ranges are written 1 to 3, so any difference in the results comes from how each
    // generator reads its maximum.
    const BotInfo::EquipmentSettings row{
        .weaponLevelMin = 1, .weaponLevelMax = 3, .characterLevelMin = 1, .characterLevelMax = 3};
    std::set<int> weaponLevels, heroLevels;
    for (int draw = 0; draw < 10; ++draw) {
        for (const auto& weapon : MatchBotSettings::GenerateProfileEquipment(row)) {
            EXPECT_LE(weapon->Data()->GetRarity(), Rarity::rare);
            weaponLevels.insert(weapon->GetCurrentLevel());
        }
        for (const auto& hero : MatchBotSettings::GenerateProfileCharacters(row))
            heroLevels.insert(hero->GetCurrentLevel());
    }
    // Comparing whole sets fails on a level outside the range and also on one that never came up.
    // The weapon maximum is exclusive, so 3 is missing here, while heroes reach it.
    EXPECT_EQ(weaponLevels, (std::set{1, 2}));
    EXPECT_EQ(heroLevels, (std::set{1, 2, 3}));
}

TEST_F(BotSettings, EveryShippedRowGivesAWholeLoadout) {
    for (const auto& row : GameCatalog::Get().GetBotData().Info().equipment) {
        for (int draw = 0; draw < 10; ++draw) {
            const auto loadout = MatchBotSettings::GenerateBotLoadouts(row).at(0);
            ASSERT_TRUE(loadout->IsValid());
            EXPECT_NE(loadout->weapons.at(0)->Category(), WeaponCategory::pistol);
            EXPECT_EQ(loadout->weapons.at(1)->Category(), WeaponCategory::pistol);
            EXPECT_TRUE(loadout->consumables.at(0)->Data()->Offensive());
            EXPECT_FALSE(loadout->consumables.at(1)->Data()->Offensive());
        }
    }
}

// Four bots of a newcomer's match, each told the heroes that its team already fields, go in with four heroes.
TEST_F(BotSettings, ATeamOfTheWeakestBotsFieldsNoHeroTwice) {
    const auto& row = GameCatalog::Get().GetBotData().Info().equipment.front();
    for (int match = 0; match < 20; ++match) {
        std::vector<UniqueId> team;
        team.reserve(4);
        for (int bot = 0; bot < 4; ++bot)
            team.push_back(MatchBotSettings::GenerateBotLoadouts(row, team).at(0)->character->GetUniqueId());
        // A set drops duplicates, so the sizes agree only if all four heroes differ.
        EXPECT_EQ(std::set(team.begin(), team.end()).size(), team.size());
    }
}

TEST_F(BotSettings, ALongerCooldownGivesMoreLoadoutsThatShareNothing) {
    const auto& row = GameCatalog::Get().GetBotData().Info().equipment.back();
    SetCooldown(9);
    EXPECT_EQ(MatchBotSettings::GenerateBotLoadouts(row).size(), 1u);

    SetCooldown(10);
    for (int draw = 0; draw < 20; ++draw) {
        const auto loadouts = MatchBotSettings::GenerateBotLoadouts(row);
        // Stops the test here if there is only one loadout, as the lines below index the second.
        ASSERT_EQ(loadouts.size(), 2u);
        EXPECT_TRUE(loadouts[0]->HasSynergy());
        EXPECT_NE(loadouts[0]->character, loadouts[1]->character);
        for (size_t slot = 0; slot < 2; ++slot) {
            EXPECT_NE(loadouts[0]->weapons.at(slot), loadouts[1]->weapons.at(slot));
            EXPECT_NE(loadouts[0]->consumables.at(slot), loadouts[1]->consumables.at(slot));
        }
    }
    // A row with nothing but requiredElo set has to throw instead of giving an incomplete loadout.
    EXPECT_THROW(MatchBotSettings::GenerateBotLoadouts({.requiredElo = -1}), Error);
}

TEST(BotNames, ANameIsNotGivenTwiceWhileAnotherIsFree) {
    UseContent({{"names.yaml", "{asset: NameDatabase, names: [Ana, Bia, Caio]}"}});
    const Ref<NameDatabase> names = Engine::Resources::Load<NameDatabase>("names");
    std::vector<std::string> taken;
    taken.reserve(3);
    // Each name drawn joins the list handed to the next draw, so three draws must use up all three
    // names.
    for (int bot = 0; bot < 3; ++bot) taken.push_back(names->GetNameNoNPC(taken));
    EXPECT_EQ(std::set(taken.begin(), taken.end()), (std::set<std::string>{"Ana", "Bia", "Caio"}));
    // Once every name is taken, one is given again.
    EXPECT_TRUE(std::set<std::string>({"Ana", "Bia", "Caio"}).contains(names->GetNameNoNPC(taken)));
}
