#include "server/api/Routes.h"
#include "support/DrivenGame.h"
#include "support/MatchJourney.h"
#include "support/MenuJourney.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

TEST(Journey, Season) {
    TestBackend backend;
    DrivenGame game({.backend = backend.PublicFolder(), .lookOver = true});
    ReachHome(game, backend, {"trophies 1000", "score 1600"});
    const auto rival = backend.LogIn();
    rival->Call(MetagameRoutes::UpdateNameRoute, Json::Object({{"name", "Rival"}}));
    CloseOffers(game);
    game.Play(1);
    game.Screenshot("home");
    // The leader chose no name; the carousel calls them as the matches do, and says why the clans' lists are empty.
    game.WaitUntil("the nameless leader is shown as a player",
                   [&] { return game.TextOf("/TopPlayers/New/Row0/Name") == "Player"; });
    game.WaitForValue("TopPlayersHome.State", 2, 30);
    // The list going out is gone before the next one shows: frame by frame, never both at once.
    for (int frame = 0; frame < 20; ++frame) {
        const float going = game.Read<float>("/TopPlayers/Old:AlphaGroup.Alpha");
        const float coming = game.Read<float>("/TopPlayers/New:AlphaGroup.Alpha");
        EXPECT_FALSE(going > 0.05f && coming > 0.05f) << "frame " << frame << ": " << going << " and " << coming;
        game.Play(1.0 / 30);
    }
    game.Play(0.5);
    EXPECT_TRUE(game.Shows("/TopPlayers/New/Empty"));
    game.Screenshot("top-clans-empty");

    game.Click("/MenuBar/League");
    game.WaitForValue("AppStateManager.CurrentState", "League");
    game.Play(1);
    game.Screenshot("league-road");
    game.ScreenshotOnAPhone("league-road-wide");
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
    SettleAtHome(game);

    game.Click("/TopBar/LevelRoad");
    game.WaitForValue("AppStateManager.CurrentState", "LevelRoad");
    game.Play(1);
    game.Screenshot("rank-road");
    EXPECT_NEAR(game.Read<float>("LevelRoadScreen.BarValue"), 1, 0.1);
    game.Click("/TopBar/Back");
    SettleAtHome(game);

    // Oneself in the rankings, above the rival.
    game.Click("/TopPlayers");
    game.WaitForValue("AppStateManager.CurrentState", "Ranking");
    game.WaitForValue("RankingScreen.IsLoading", false);
    game.WaitForValue("RankingScreen.ShownRows", 2);
    game.Play(0.5);
    game.Screenshot("rankings");
    game.ScreenshotOnAPhone("rankings-wide");
    const std::vector<Json> highlighted = game.ReadAll("RankingListItem.Highlighted");
    const std::vector<std::string> names = game.ReadAll<std::string>("RankingListItem.Name");
    ASSERT_EQ(highlighted.size(), 2u);
    for (size_t row = 0; row < names.size(); ++row)
        EXPECT_EQ(highlighted.at(row).AsBool(), names[row] != "Rival") << names[row];
    EXPECT_EQ(game.TextOf("/RankingListItem[Highlighted=true]/Position"), "1");
    EXPECT_EQ(game.TextOf("/RankingListItem[Highlighted=true]/Name"), "Player");
    game.Click("/TopBar/Back");
    SettleAtHome(game);

    // The season ends while the carousel shows its standings: the trophies above the threshold are halved, and the
    // season's crate comes once.
    ComeBackAfter(game, backend, {"grant all trophies 1101"});
    const auto leaderShows = [&](const char* trophies) {
        const std::string row = "/TopPlayers/New/Row0/Elo";
        return [&game, row, trophies] { return game.Shows(row) && game.TextOf(row) == trophies; };
    };
    game.WaitUntil("the carousel shows the season's leader", leaderShows("2101"));
    backend.Admin("end-season");
    game.WaitFor("/SeasonResetPopUp/Window/Buttons/Accept", 20);
    game.Play(0.5);
    game.Screenshot("season-reset");
    EXPECT_EQ(game.Read<int>("SeasonResetPopUp.CurrentSeasonTrophies"), 2101 - (2101 - 1800) / 2);
    game.Click("/SeasonResetPopUp/Window/Buttons/Accept");
    TapThroughTheCards(game, "season");
    SettleAtHome(game);
    const int trophies = game.Read<int>("Boxes.Trophies");
    EXPECT_EQ(trophies, 1951);
    game.WaitUntil("the carousel shows the new season's leader", leaderShows("1951"));

    game.Restart();
    SettleAtHome(game);
    game.Play(3);
    EXPECT_FALSE(game.Shows("/SeasonResetPopUp"));
    EXPECT_EQ(game.Read<int>("Boxes.Trophies"), trophies);
}

// Both players stand just below the next rank and the next league, so that a won match raises both.
TEST(Journey, PromotedByAWin) {
    const QuickMatches quick(2, 60);
    const TestBackend backend(1);
    DrivenGame ana(OnlinePlayer(backend, "ana")), bia(OnlinePlayer(backend, "bia"));
    DrivenGame& winner = PlayUntilOneWins(backend, ana, bia, {"score 1499", "trophies 99"});
    winner.WaitUntil("the ranking", [&] { return winner.Shows("/HudCanvas/Hud/FinalRanking"); }, 30);
    winner.Click("/HudCanvas/Hud/FinalRanking > Menu");
    // Only the winner goes on, on a clock that the journey drives, so that a banner of two seconds cannot pass unseen
    // while a picture is taken.
    winner.SetRealTime(false);

    // The league's road comes first: its bar climbs and the new league's card celebrates.
    winner.WaitForValue("AppStateManager.CurrentState", "League", 60);
    winner.WaitForValue("LeagueScreen.IsLeagueUpRunning", true, 10);
    winner.Play(0.8);
    winner.Screenshot("league-up");
    winner.WaitForValue("LeagueScreen.IsLeagueUpRunning", false, 10);
    winner.Play(1);
    winner.Screenshot("league-reached");
    EXPECT_GE(winner.Read<int>("Boxes.Trophies"), 101);
    winner.Click("/TopBar/Back");

    // Then the rank's: the bar runs to the new rank, whose node plays and pays its gems.
    winner.WaitForValue("AppStateManager.CurrentState", "LevelRoad", 20);
    winner.WaitUntil("the rank's banner", [&] { return winner.Read<bool>("LevelRoadScreen.LevelUpShown"); }, 10);
    winner.Play(1.2);
    winner.Screenshot("rank-up");
    winner.WaitForValue("/LevelItemOnRoad[Rank=1]:LevelItemOnRoad.LevelledUp", true, 10);
    winner.WaitUntil("the banner's end", [&] { return !winner.Read<bool>("LevelRoadScreen.LevelUpShown"); }, 10);
    winner.Play(1);
    winner.Screenshot("rank-reached");
    EXPECT_GE(winner.Read<float>("LevelRoadScreen.BarValue"), 1);
    winner.Click("/TopBar/Back");
    winner.WaitForValue("AppStateManager.CurrentState", "Home", 20);
}
