#include "backend/server/Operator.h"
#include "bench/Benchmark.h"
#include "core/GameMode.h"
#include "support/MatchJourney.h"
#include "support/MenuJourney.h"
#include "support/TestBackend.h"
#include "support/TestScope.h"

#include <cstdlib>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double WarmUpSeconds = 3;
constexpr int Launches = 3;

/// A window when there is a desktop to open it on; else the same frames drawn with no surface, which it says.
DrivenGame::Picture WindowIfPossible() {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return DrivenGame::Picture::Window;
    fmt::print(stderr, "There is no display: drawing without a window\n");
    return DrivenGame::Picture::Offscreen;
}

/// A running match at 1280 x 720 on the tier that the software renderer picks, its frames uncapped, with the client
/// playing by itself against seven bots on the real match server.
Figures Client(double seconds) {
    const TestScope scope;
    const QuickMatches quick(1, 3600);
    TestBackend backend(1);
    DrivenGame::Options options = OnlineClient(backend);
    options.picture = WindowIfPossible();
    // As on a player's machine, where the software renderer has every core; journeys hold it to two.
    options.environment["LP_NUM_THREADS"] = std::to_string(std::thread::hardware_concurrency());
    DrivenGame client(options);
    StartOnlineMatch(backend, {&client}, GameMode::Conquest);
    Deploy(client);
    AutoPlay(client);

    client.SetMeasuring(true);
    client.Play(WarmUpSeconds);
    client.TakeFrameTally();
    client.Play(seconds);
    const DrivenGame::FrameTally tally = client.TakeFrameTally();
    client.SetMeasuring(false);
    const double megabytes = ResidentMegabytes(client.ProcessId());
    client.Screenshot("measured");
    if (tally.frames == 0) throw Error(ErrorKind::InvalidOperation, "No frame was drawn");
    return {{"fps", tally.frames / tally.seconds},
            {"game_ms", (tally.processorSeconds - tally.driverSeconds) / tally.frames * 1000},
            {"driver_ms", tally.driverSeconds / tally.frames * 1000},
            {"draw_calls", tally.drawCalls / tally.frames},
            {"triangles", tally.triangles / tally.frames},
            {"raster_ms", tally.otherThreadsSeconds / tally.frames * 1000},
            {"rss_mb", megabytes}};
}

constexpr std::string_view HomeButton = "/MenuBar/Settings";
constexpr auto LaunchDeadline = std::chrono::seconds(60);

/// The seconds from `start` until the home screen would take a tap on one of its buttons, with nothing over it.
/// Looked for after each frame: the journeys' waits look every tenth of a second, and a control must be seen at rest
/// twice, which would add up to a fifth of a second to the figure.
double SecondsUntilHomeTakesATap(DrivenGame& game, Clock::time_point start) {
    while (!game.CanClick(HomeButton) || game.Shows("Connecting")) {
        if (Clock::now() - start > LaunchDeadline) game.Fail("The home screen never took a tap");
        game.Play();
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// From launch to a home screen that takes a tap, for a player past the tutorial, with the client's own back end.
/// The median of a few launches; each ends with the tap, which must open the settings.
Figures Startup(double) {
    const TestScope scope;
    DrivenGame game({.realTime = true, .picture = WindowIfPossible()});
    game.WaitForLog("Profile Loaded");
    Backend::Operator::Send(game.DataFolder() / "backend", {"skip-tutorial", "all"});
    std::vector<double> launches;
    for (int launch = 0; launch < Launches; ++launch) {
        game.Quit();
        const auto start = Clock::now();
        game.Restart();
        launches.push_back(SecondsUntilHomeTakesATap(game, start));
        fmt::print(stderr, "Launch {}: {:.3f} s\n", launch + 1, launches.back());
        if (launch + 1 == Launches) game.Screenshot("home");
        WaitForHome(game);
        game.Click(HomeButton);
        game.WaitFor("/SettingsPopup");
    }
    return {{"seconds", Percentile(launches, 0.5)}};
}

constexpr int SessionMatches = 10;
/// Of regular time; a tie goes on into overtime.
constexpr int SessionMatchSeconds = 30;

/// From home into each screen of the menu bar and out again, the top bar's menu, the settings and, through the
/// pre-battle screen, a loadout.
void VisitEveryMenu(DrivenGame& game) {
    for (const auto& [button, state] : MenuBarScreens) {
        game.Click(std::string("/MenuBar/") + button);
        game.WaitForValue("AppStateManager.CurrentState", state);
        CloseOffers(game);
        game.Click("/TopBar/Back");
        SettleAtHome(game);
    }
    game.Click("/TopBar/Menu");
    game.Locate("Inbox");
    game.Press(Engine::Key::Escape);
    game.WaitUntilGone("Inbox");
    game.Click("/MenuBar/Settings");
    game.Click("/Popups/SettingsPopup/Window/Top/Close");
    game.WaitUntilGone("/Popups/SettingsPopup");

    game.Click("/Home/Battle");
    game.WaitForValue("AppStateManager.CurrentState", "PreBattle");
    game.Click("/PreBattle/LoadoutCard[0]/Primary");
    game.WaitForValue("AppStateManager.CurrentState", "LoadoutInventory");
    game.Click("/TopBar/Back");
    game.WaitForValue("AppStateManager.CurrentState", "PreBattle");
    game.Click("/TopBar/Back");
    SettleAtHome(game);
}

/// An online match against bots, to its end and back home through its results. The player enters the field and is
/// left there for the bots after a few steps forward.
void PlayMatch(DrivenGame& game) {
    constexpr double LongestMatch = 4 * SessionMatchSeconds + 60;
    BattleFromHome(game);
    Deploy(game);
    game.Hold(Engine::Key::W, 2);
    game.WaitForValue("MatchManager.State", "Ended", LongestMatch);
    game.WaitUntil("the final ranking", [&] { return game.Shows("/HudCanvas/Hud/FinalRanking"); }, 30);
    game.Click("/HudCanvas/Hud/FinalRanking > Menu");
    game.WaitForValue("AppStateManager.CurrentState", "Home", 60);
    SettleAtHome(game);
}

/// A player past the tutorial plays short matches in a row against bots and visits every menu after
/// each: how much more the client holds after the last than after the first.
Figures Session(double) {
    const TestScope scope;
    const QuickMatches quick(1, SessionMatchSeconds);
    const TestBackend backend(1);
    DrivenGame game(
        {.name = "session", .backend = backend.PublicFolder(), .realTime = true, .picture = WindowIfPossible()});
    ReachHome(game, backend, {"soft 20000", "hard 500", "trophies 1000", "score 1600"});
    CloseOffers(game);
    double first = 0;
    for (int match = 0; match < SessionMatches; ++match) {
        PlayMatch(game);
        VisitEveryMenu(game);
        fmt::print(stderr, "After match {}: rss_mb={:.1f}\n", match + 1, ResidentMegabytes(game.ProcessId()));
        if (match == 0) first = ResidentMegabytes(game.ProcessId());
    }
    const double last = ResidentMegabytes(game.ProcessId());
    game.Screenshot("home");
    return {{"first_mb", first}, {"last_mb", last}, {"growth_pct", (last - first) / first * 100}};
}

BENCHMARK("client", Client);
BENCHMARK("startup", Startup);
BENCHMARK("session", Session);

} // namespace
