#include "support/MatchJourney.h"

#include "support/MenuJourney.h"
#include "support/TestBackend.h"

#include "base/Files.h"
#include "core/assets/AssetsData.h"
#include "engine/assets/Resources.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

/// Loading and the countdown.
constexpr double StartDeadline = 90;
/// Seconds on a timer that never runs out in a match.
constexpr double Never = 1e9;
constexpr double MatchmakingDeadline = 90;

void WaitForLogin(DrivenGame& game) {
    game.WaitForValue("DeveloperLogin.IsReady", true, StartDeadline);
}

/// The back end seats each search on the smaller team as it comes, and searches sent together can overtake one
/// another: each player is admitted to the match before the next one searches, so that the teams go by turns.
void WaitUntilAdmitted(DrivenGame& game) {
    game.WaitForValue("MultiplayerManager.Initialized", true, StartDeadline);
}

std::string TitleOf(GameMode mode) {
    if (mode == GameMode::TeamDeathMatch) return "Team Deathmatch";
    return mode == GameMode::CaptureTheFlag ? "Capture the Flag" : EnumName(mode);
}

} // namespace

void StartOfflineMatch(DrivenGame& game, const OfflineMatchChoice& choice) {
    WaitForLogin(game);
    game.Call("DeveloperLogin.Equip", {choice.hero, choice.weapon, choice.consumable});
    game.Write("SandboxMenu.customMatchConfig.matchTime", choice.matchTime);

    // The first entry of each list is chosen already, and cannot be pressed.
    if (choice.map != "harbour") game.Click("/Maps/*" + choice.map);
    if (choice.mode != GameMode::TeamDeathMatch) game.Click(TitleOf(choice.mode));
    if (!choice.bots) game.Click("No bots");
    if (choice.infiniteUltimate) game.Click("Infinite");
    game.Click("Play");
    game.WaitForValue("MatchManager.State", "Running", StartDeadline);
}

void SearchFromHome(DrivenGame& game) {
    game.Click("/Home/Battle");
    game.WaitForValue("AppStateManager.CurrentState", "PreBattle");
    SearchFromPreBattle(game);
}

void SearchFromPreBattle(DrivenGame& game) {
    game.Click("/PreBattle/Content/Battle");
    game.Play(0.5);
    // It advises a stronger loadout first, when there is one.
    if (game.Shows("/AdvicePopup")) game.Click("/AdvicePopup/BattleAnyway");
}

void BattleFromHome(DrivenGame& game) {
    SearchFromHome(game);
    game.WaitForValue("MatchManager.State", "Running", MatchmakingDeadline);
}

void WaitInTheArena(DrivenGame& game, double seconds) {
    const std::string alive = std::string(LocalPlayer) + ":PlayerController.IsAlive";
    game.WaitUntil(
        "the player in the arena",
        [&] {
            const std::vector<Json> values = game.ReadAll(alive);
            return values.size() == 1 && values[0].AsBool();
        },
        seconds);
}

void Deploy(DrivenGame& game) {
    const std::string player = std::string(LocalPlayer) + ":PlayerController.";
    const auto isTrue = [&](const std::string& member) {
        const std::vector<Json> values = game.ReadAll(member);
        return values.size() == 1 && values[0].AsBool();
    };
    const auto onTheField = [&] { return isTrue(player + "IsInitialized"); };
    const std::string card = "/SpawnCard[0]/Deploy";
    game.WaitUntil("the spawn screen", [&] { return onTheField() || game.CanClick(card); }, StartDeadline);
    if (!onTheField()) {
        // The screen deploys by itself when its time is up, perhaps before the tap.
        game.TryClick(card);
        // Well within that time, so that a tap that did nothing is seen.
        constexpr double TapTakesEffect = 5;
        game.WaitForValue(player + "IsInitialized", true, TapTakesEffect);
        return;
    }
    // Online, a player who waits for the others goes in by herself meanwhile. The sandbox plays offline as a profile
    // still in the tutorial, whose matches put the player on the field without a spawn screen and leave the view
    // behind the body: there she enters by the call that the spawn screen's cards make (Journey.Hud taps them).
    if (!isTrue("MultiplayerManager.Initialized")) game.Call(player + "SendSpawnNow", {0});
}

void AutoPlay(DrivenGame& game, const AutoPlayChoice& choice) {
    // The developer's stand-in for a player, which a bot's difficulty steers.
    game.Add(LocalPlayer, "DebugAutoPlayController", {{"botDifficultyData", "bots/auto-play"}});
    // Its buttons are pressed when their timers run out, and each timer is wound up again by its period.
    std::vector<const char*> heldBack;
    if (!choice.skills) heldBack.insert(heldBack.end(), {"ultimateUse", "consumableUse"});
    if (!choice.switchWeapons) heldBack.push_back("changeWeapon");
    for (const char* button : heldBack)
        for (const char* timer : {"Time", "Timer"})
            game.Write(fmt::format("{}:DebugAutoPlayController.{}{}", LocalPlayer, button, timer), Never);
}

QuickMatches::QuickMatches(int players, int matchSeconds, int teamSize) {
    setenv("GRAVIK_TEAM_SIZE", std::to_string(teamSize).c_str(), 1);
    setenv("GRAVIK_MIN_PLAYERS", std::to_string(players).c_str(), 1);
    setenv("GRAVIK_MIN_WAIT", "0", 1);
    setenv("GRAVIK_MAX_WAIT", "60", 1);
    setenv("GRAVIK_MATCH_TIME", std::to_string(matchSeconds).c_str(), 1);
}

void QuickMatches::ArrangeDoubleKill() const {
    setenv("GRAVIK_DRILL", "double-kill", 1);
}

void QuickMatches::ChargeUltimate() const {
    setenv("GRAVIK_DRILL", "charged-ultimate", 1);
}

void QuickMatches::NeverEndByScore() const {
    setenv("GRAVIK_DRILL", "endless", 1);
}

QuickMatches::~QuickMatches() {
    for (const char* name : {"GRAVIK_MIN_PLAYERS", "GRAVIK_MIN_WAIT", "GRAVIK_MAX_WAIT", "GRAVIK_MATCH_TIME",
                             "GRAVIK_TEAM_SIZE", "GRAVIK_DRILL"})
        unsetenv(name);
}

DrivenGame::Options OnlineClient(const TestBackend& backend, std::string name) {
    return {.name = std::move(name), .scene = "Sandbox", .backend = backend.PublicFolder(), .realTime = true};
}

DrivenGame::Options OnlinePlayer(const TestBackend& backend, std::string name) {
    return {.name = std::move(name), .backend = backend.PublicFolder(), .realTime = true};
}

void StartOnlineMatch(const TestBackend& backend, const std::vector<DrivenGame*>& clients, GameMode mode,
                      const std::string& map) {
    backend.Admin(fmt::format("fix-matches {} {}", EnumName(mode), map));
    for (DrivenGame* client : clients) WaitForLogin(*client);
    for (DrivenGame* client : clients) {
        client->Call("DeveloperLogin.FindMatch");
        WaitUntilAdmitted(*client);
    }
    for (DrivenGame* client : clients) client->WaitForValue("MatchManager.State", "Running", StartDeadline);
}

void BattleTogether(const TestBackend& backend, const std::vector<DrivenGame*>& players, GameMode mode,
                    const std::string& map) {
    backend.Admin(fmt::format("fix-matches {} {}", EnumName(mode), map));
    for (DrivenGame* player : players) {
        SearchFromHome(*player);
        WaitUntilAdmitted(*player);
    }
    for (DrivenGame* player : players) player->WaitForValue("MatchManager.State", "Running", MatchmakingDeadline);
}

void RestartAfter(const TestBackend& backend, const std::vector<DrivenGame*>& clients,
                  const std::vector<std::string>& commands) {
    for (DrivenGame* client : clients) WaitForLogin(*client);
    for (const std::string& command : commands) backend.Admin(command);
    for (DrivenGame* client : clients) client->Restart();
}

DrivenGame& PlayUntilOneWins(const TestBackend& backend, DrivenGame& one, DrivenGame& other,
                             const std::vector<std::string>& grants) {
    ReachHome(backend, {&one, &other}, StartDeadline, grants);
    BattleTogether(backend, {&one, &other}, GameMode::Conquest);
    for (DrivenGame* client : {&one, &other}) {
        Deploy(*client);
        AutoPlay(*client);
    }
    one.WaitForValue("MatchManager.State", "Ended", 240);
    const Json result = one.Read("MatchManager.Result");
    EXPECT_NE(result["victoriousTeam"], "None");
    DrivenGame& winner =
        one.Read(std::string(LocalPlayer) + ":PlayerController.GetTeam") == result["victoriousTeam"] ? one : other;
    winner.WaitForValue("MatchManager.State", "Ended", 10);
    return winner;
}

std::filesystem::path BuiltBundle() {
    return std::filesystem::directory_iterator(Engine::Resources::DataFolder() / AssetSystem::RepositoryFolder)->path();
}

std::filesystem::path DamageBundle(const TestBackend& backend) {
    std::string bytes = Files::Read(BuiltBundle());
    bytes.back() ^= 1;
    const std::filesystem::path file = backend.DataFolder() / AssetSystem::RepositoryFolder / BuiltBundle().filename();
    Files::WriteAtomically(file, bytes);
    return file;
}
