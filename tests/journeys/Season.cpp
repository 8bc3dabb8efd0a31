#include "server/api/Routes.h"
#include "support/DrivenGame.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

namespace {

/// The store pops new offers up on the home screen; a player closes them.
void DismissOffers(DrivenGame& game) {
    game.Play(1.5);
    while (game.Shows("/OfferPopup/Window")) {
        game.Click("/OfferPopup/Window/Top/Close");
        game.Play(1);
    }
}

void WaitForMenu(DrivenGame& game) {
    game.WaitForValue("AppStateManager.CurrentState", "Home");
    game.WaitUntilGone("Connecting");
    DismissOffers(game);
}

void TapThroughTheCards(DrivenGame& game) {
    game.WaitForValue("BoxResult.CurrentAnimationState", "Looping", 20);
    game.Play(1.6);
    game.Screenshot("season-card");
    for (int tap = 0; tap < 60 && game.Read<std::string>("BoxResult.CurrentAnimationState") == "Looping"; ++tap) {
        game.Click("/ChestOpening/Content/Tap");
        game.Play(0.2);
    }
    game.WaitForValue("BoxResult.CurrentAnimationState", "Idle");
    game.Play(1.5);
    game.Screenshot("season-report");
    game.Click("/ChestOpening/Content/Tap");
    WaitForMenu(game);
}

} // namespace

TEST(Journey, Season) {
    TestBackend backend;
    DrivenGame game({.backend = backend.PublicFolder()});
    game.WaitForLog("Profile Loaded");
    game.Quit();
    backend.Admin("skip-tutorial all");
    backend.Admin("grant all trophies 1000");
    backend.Admin("grant all score 1600");
    const auto rival = backend.LogIn();
    rival->Call(MetagameRoutes::UpdateNameRoute, Json::Object({{"name", "Rival"}}));
    game.Restart();
    WaitForMenu(game);
    game.Play(1);
    game.Screenshot("home");
    // The leader chose no name; the carousel calls them as the matches do, and says why the clans' lists are empty.
    game.WaitUntil("the nameless leader is shown as a player",
                   [&] { return game.TextOf("/TopPlayers/New/Row0/Name") == "Player"; });
    game.WaitForValue("TopPlayersHome.State", 2, 30);
    game.Play(0.5);
    EXPECT_TRUE(game.Shows("/TopPlayers/New/Empty"));
    game.Screenshot("top-clans-empty");

    game.Click("/MenuBar/League");
    game.WaitForValue("AppStateManager.CurrentState", "League");
    game.Play(1);
    game.Screenshot("league-road");
    game.Resize(2340, 1080);
    game.Play(0.5);
    game.Screenshot("league-road-wide");
    game.Resize(1280, 720);
    EXPECT_GT(game.Read<float>("LeagueScreen.BarValue"), 0.2f);
    game.Click("/LeagueItemController[League=4]/Card/Info");
    game.WaitFor("/LeagueInfoPopup/Window");
    game.Play(0.5);
    game.Screenshot("league-chests");
    game.Click("/LeagueInfoPopup/Window/Top/Close");
    game.WaitUntilGone("/LeagueInfoPopup/Window");
    game.ScrollTo("/LeagueRoad/Content/Road", "/Leagues/Season");
    game.Click("/Leagues/Season");
    game.WaitFor("/LeagueSeasonInfoPopup/Window");
    game.Play(0.5);
    game.Screenshot("season-info");
    game.Click("/LeagueSeasonInfoPopup/Window/Top/Close");
    game.WaitUntilGone("/LeagueSeasonInfoPopup/Window");
    game.Click("/TopBar/Back");
    WaitForMenu(game);

    game.Click("/TopBar/LevelRoad");
    game.WaitForValue("AppStateManager.CurrentState", "LevelRoad");
    game.Play(1);
    game.Screenshot("rank-road");
    EXPECT_NEAR(game.Read<float>("LevelRoadScreen.BarValue"), 1, 0.1);
    game.Click("/TopBar/Back");
    WaitForMenu(game);

    // Oneself in the rankings, above the rival.
    game.Click("/TopPlayers");
    game.WaitForValue("AppStateManager.CurrentState", "Ranking");
    game.WaitForValue("RankingScreen.IsLoading", false);
    game.WaitForValue("RankingScreen.ShownRows", 2);
    game.Play(0.5);
    game.Screenshot("rankings");
    game.Resize(2340, 1080);
    game.Play(0.5);
    game.Screenshot("rankings-wide");
    game.Resize(1280, 720);
    const std::vector<Json> highlighted = game.ReadAll("RankingListItem.Highlighted");
    const std::vector<std::string> names = game.ReadAll<std::string>("RankingListItem.Name");
    ASSERT_EQ(highlighted.size(), 2u);
    for (size_t row = 0; row < names.size(); ++row)
        EXPECT_EQ(highlighted.at(row).AsBool(), names[row] != "Rival") << names[row];
    EXPECT_EQ(game.TextOf("/RankingListItem[Highlighted=true]/Position"), "1");
    game.Click("/TopBar/Back");
    WaitForMenu(game);

    // The season ends: the trophies above the threshold are halved, and the season's crate comes once.
    game.Quit();
    backend.Admin("grant all trophies 1101");
    backend.Admin("end-season");
    game.Restart();
    WaitForMenu(game);
    game.WaitFor("/SeasonResetPopUp/Window/Buttons/Accept", 20);
    game.Play(0.5);
    game.Screenshot("season-reset");
    EXPECT_EQ(game.Read<int>("SeasonResetPopUp.CurrentSeasonTrophies"), 2101 - (2101 - 1800) / 2);
    game.Click("/SeasonResetPopUp/Window/Buttons/Accept");
    TapThroughTheCards(game);
    const int trophies = game.Read<int>("Boxes.Trophies");
    EXPECT_EQ(trophies, 1951);

    game.Restart();
    WaitForMenu(game);
    game.Play(3);
    EXPECT_FALSE(game.Shows("/SeasonResetPopUp"));
    EXPECT_EQ(game.Read<int>("Boxes.Trophies"), trophies);
}
