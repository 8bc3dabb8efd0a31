#include "support/MatchJourney.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

namespace {

const std::string Me = std::string(LocalPlayer) + ":PlayerController.";

Json WaitForResult(DrivenGame& game, double deadline) {
    game.WaitForValue("MatchManager.State", "Ended", deadline);
    return game.Read("MatchManager.Result");
}

std::vector<std::string> Nicks(DrivenGame& game) {
    return game.ReadAll<std::string>("/PlayerController:PlayerController.UserProfile.userNick");
}

/// What the rules pay a won and a lost ranked match in the first league, between two players of 50 trophies and no
/// hidden rating yet: the victory's 20 coins, and 30 trophies each way (an even match), times the multiplier of
/// a team's first place, 1.2 to the winner, rounded up, and 0.6 to the loser, rounded down.
constexpr int StartingTrophies = 50, VictoryCoins = 20, WinnersTrophies = 36, LosersTrophies = -18;

struct Standing {
    int trophies, coins, matches;
};

/// Once logged in.
Standing StandingOf(DrivenGame& game) {
    game.WaitForValue("DeveloperLogin.IsReady", true, 90);
    return {game.Read<int>("DeveloperLogin.Trophies"), game.Read<int>("DeveloperLogin.Coins"),
            game.Read<int>("DeveloperLogin.MatchesPlayed")};
}

/// What a new login reads back.
Standing StandingAfterRestart(DrivenGame& game) {
    game.Restart();
    return StandingOf(game);
}

/// Plays to the end, and expects every bot to have got about.
Json WatchBotsPlay(DrivenGame& game, const std::string& name) {
    constexpr double interval = 10, longestMatch = 2 * 240;
    const std::string bots = "/PlayerController[IsBot=true]";
    const std::vector<DrivenGame::Found> start = game.FindAll(bots);
    std::vector<Vector3> last;
    last.reserve(start.size());
    for (const DrivenGame::Found& bot : start) last.push_back(bot.position);
    std::vector<double> stillFor(start.size());

    for (double time = 0; time <= longestMatch && game.Read("MatchManager.State") != "Ended";
         time += game.Play(interval)) {
        if (time >= 3 * interval && time < 4 * interval) game.Screenshot(name);
        const std::vector<DrivenGame::Found> now = game.FindAll(bots);
        for (size_t bot = 0; bot < now.size(); ++bot) {
            stillFor.at(bot) = Vector3::Distance(now[bot].position, last.at(bot)) < 0.5f ? stillFor[bot] + interval : 0;
            last[bot] = now[bot].position;
            EXPECT_LT(stillFor[bot], 5 * interval) << name << ": a bot is stuck at " << ToJson(last[bot]).ToString();
        }
    }
    return WaitForResult(game, 1);
}

TEST(Journey, AllModes) {
    DrivenGame game({.scene = "Sandbox"});
    const std::pair<GameMode, std::string> matches[] = {{GameMode::TeamDeathMatch, "harbour"},
                                                        {GameMode::Conquest, "refinery"},
                                                        {GameMode::Domination, "relay"},
                                                        {GameMode::CaptureTheFlag, "harbour"}};
    for (const auto& [mode, map] : matches) {
        const std::string name = EnumName(mode) + "-" + map;
        SCOPED_TRACE(name);
        // Bots take a flag home about twice in 90 seconds, so a shorter match may end without a capture.
        const float matchTime = mode == GameMode::CaptureTheFlag ? 150 : 90;
        StartOfflineMatch(game, {.mode = mode, .map = map, .matchTime = matchTime});
        Deploy(game);
        AutoPlay(game);
        const Json result = WatchBotsPlay(game, name);
        std::cout << name << ": " << result["victoriousTeamScore"].ToString() << " to "
                  << result["defeatedTeamScore"].ToString() << "\n";
        EXPECT_NE(result["victoriousTeam"], "None");
        EXPECT_GE(result["victoriousTeamScore"].AsFloat(), 1);
        EXPECT_EQ(result["ranking"].Size(), 8u);
        game.Restart();
    }
}

TEST(Journey, TieAfterOvertime) {
    const TestBackend backend;
    DrivenGame game({.scene = "Sandbox", .backend = backend.PublicFolder()});
    const Standing before = StandingOf(game);
    StartOfflineMatch(game, {.bots = false, .matchTime = 5});
    Deploy(game);
    game.WaitForValue("GameModeController.IsOverTime", true);
    EXPECT_EQ(WaitForResult(game, 250)["victoriousTeam"], "None");
    game.Play(5);
    game.Screenshot("tie");

    const Standing after = StandingAfterRestart(game);
    EXPECT_EQ(after.matches, 1);
    EXPECT_EQ(std::pair(after.trophies, after.coins), std::pair(before.trophies, before.coins));
}

// One against one on a match server, in the ranked mode: she who plays takes the points and wins, she who stands still
// loses, and each is paid exactly what the rules fix. Then a match where neither moves ends in a tie after overtime,
// which pays nothing and moves no trophies, but counts as played.
TEST(Journey, OnlineMatch) {
    const QuickMatches quick(2, 40, 1);
    const TestBackend backend(1);
    DrivenGame ana(OnlineClient(backend, "ana")), bia(OnlineClient(backend, "bia"));
    RestartAfter(backend, {&ana, &bia}, {"grant all trophies " + std::to_string(StartingTrophies)});
    const Standing anaBefore = StandingOf(ana), biaBefore = StandingOf(bia);
    ASSERT_EQ(std::pair(anaBefore.trophies, biaBefore.trophies), std::pair(StartingTrophies, StartingTrophies));

    StartOnlineMatch(backend, {&ana, &bia}, GameMode::Conquest);
    for (DrivenGame* client : {&ana, &bia}) {
        EXPECT_EQ(client->Count("/PlayerController"), 2);
        Deploy(*client);
    }
    AutoPlay(ana);
    const std::string firstMatch = ana.Read<std::string>("MatchManager.MatchId");
    ana.Play(10);
    ana.Screenshot("playing");

    const Json result = WaitForResult(ana, 150);
    EXPECT_EQ(WaitForResult(bia, 5), result);
    EXPECT_EQ(result["victoriousTeam"], ana.Read(Me + "GetTeam")) << "she who played did not win";
    EXPECT_EQ(result["ranking"].Size(), 2u);
    const Standing anaAfter = StandingAfterRestart(ana), biaAfter = StandingAfterRestart(bia);
    EXPECT_EQ(anaAfter.trophies, StartingTrophies + WinnersTrophies);
    EXPECT_EQ(anaAfter.coins, anaBefore.coins + VictoryCoins);
    EXPECT_EQ(biaAfter.trophies, StartingTrophies + LosersTrophies);
    EXPECT_EQ(biaAfter.coins, biaBefore.coins);
    for (const Standing& after : {anaAfter, biaAfter}) EXPECT_EQ(after.matches, 1);

    // There is only the one server, and it plays the next match.
    StartOnlineMatch(backend, {&ana, &bia}, GameMode::Conquest);
    EXPECT_NE(ana.Read<std::string>("MatchManager.MatchId"), firstMatch);
    for (DrivenGame* client : {&ana, &bia}) Deploy(*client);
    ana.WaitForValue("GameModeController.IsOverTime", true, 90);
    EXPECT_EQ(WaitForResult(ana, 90)["victoriousTeam"], "None");
    ana.Screenshot("tie");
    for (const auto& [client, before] : {std::pair{&ana, anaAfter}, std::pair{&bia, biaAfter}}) {
        const Standing after = StandingAfterRestart(*client);
        EXPECT_EQ(after.trophies, before.trophies);
        EXPECT_EQ(after.coins, before.coins);
        EXPECT_EQ(after.matches, 2);
    }
}

TEST(Journey, Rejoin) {
    const QuickMatches quick(2, 200);
    const TestBackend backend(1);
    DrivenGame ana(OnlineClient(backend, "ana")), bia(OnlineClient(backend, "bia"));
    StartOnlineMatch(backend, {&ana, &bia}, GameMode::Domination);
    Deploy(ana);
    AutoPlay(ana);
    ana.WaitUntil("she has scored", [&] { return ana.Read<int>(Me + "UserProfile.score") > 0; }, 120);
    const int score = ana.Read<int>(Me + "UserProfile.score");
    const std::string standIn = "BOT " + ana.Read<std::string>(Me + "UserProfile.userNick");
    const auto isStoodInFor = [&] { return std::ranges::count(Nicks(bia), standIn) > 0; };

    ana.Kill();
    bia.WaitUntil("a bot stands in for her", isStoodInFor);
    ana.Restart();
    ana.WaitUntil("she is back", [&] { return ana.Count(LocalPlayer) == 1; }, 60);
    EXPECT_GE(ana.Read<int>(Me + "UserProfile.score"), score);
    bia.WaitUntil("the bot has gone", std::not_fn(isStoodInFor));
    EXPECT_EQ(Nicks(bia).size(), 8u);

    // When only the connection is lost, the client finds its own way back.
    bia.Call("MultiplayerManager.DisconnectClient");
    bia.WaitForLog("IsClientConnected");
    bia.WaitUntil("she is back too", [&] { return bia.Count(LocalPlayer) == 1; });
    EXPECT_TRUE(bia.Read<bool>(Me + "UserProfile.isReconnected"));
    Deploy(bia);
    bia.Screenshot("back");
}

TEST(Journey, NetworkDebugScreen) {
    DrivenGame game({.scene = "NetworkDebug"});
    game.WaitForValue("DeveloperLogin.IsReady", true);
    game.Screenshot("start");
    const auto staysPut = [&game] {
        game.Click("Play offline");
        game.Play(1);
        return game.CanClick("Play offline");
    };

    game.Click("Conquest");
    EXPECT_TRUE(staysPut()) << "no mode";
    game.Click("Capture the Flag");
    game.Click("/NetworkDebug/Map");
    game.Type("9");
    EXPECT_TRUE(staysPut()) << "no such map";

    game.Click("/NetworkDebug/Map");
    game.Press(Engine::Key::End);
    game.Press(Engine::Key::Backspace);
    game.Click("Play offline");
    game.WaitForValue("MatchManager.State", "Running");
    EXPECT_EQ(game.Read("MatchManager.CurrentGameMode"), "CaptureTheFlag");
}

} // namespace
