#include "base/Files.h"
#include "base/Text.h"
#include "bench/Benchmark.h"
#include "match/modes/GameModeController.h"
#include "support/EngineTest.h"
#include "support/InProcessMatch.h"
#include "support/MatchJourney.h"
#include "support/TestBackend.h"
#include "support/TestScope.h"

#include <csignal>
#include <unistd.h>

namespace {

/// Of all its threads.
double ProcessorSeconds(int process) {
    clockid_t clock{};
    timespec time{};
    if (clock_getcpuclockid(process, &clock) != 0 || clock_gettime(clock, &time) != 0)
        throw Error(ErrorKind::Io, "The match server has gone");
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

/// The real match server in a running match, with one client that plays by itself and seven bots.
Figures Server(double seconds) {
    const TestScope scope;
    const QuickMatches quick(1, 3600);
    TestBackend backend(1);
    DrivenGame::Options options = OnlineClient(backend);
    options.picture = DrivenGame::Picture::None;
    DrivenGame client(options);
    StartOnlineMatch(backend, {&client}, GameMode::Conquest);
    Deploy(client);
    AutoPlay(client);

    const auto log = [&] { return Files::Read(backend.DataFolder() / "private/match-servers.log"); };
    const int server = static_cast<int>(FigureAfter(log(), "Match server process "));
    const double before = ProcessorSeconds(server);
    const double played = client.Play(seconds);
    Figures figures{{"cpu_share", (ProcessorSeconds(server) - before) / played}, {"rss_mb", ResidentMegabytes(server)}};

    kill(server, SIGTERM);
    client.WaitUntil("the server has reported", [&] { return Text::Contains(log(), "step_p99_ms="); });
    figures.emplace_back("step_p99_ms", FigureAfter(log(), "step_p99_ms="));
    return figures;
}

/// Twenty matches of that many game seconds, in this process and as fast as it can, to show that memory stays flat.
Figures ServerMemory(double seconds) {
    constexpr int matches = 20, warmUp = 4;
    const TestScope scope;
    Log::SetConsoleLevel(Log::Level::Error);
    if (!StartWithoutBackend()) throw Error(ErrorKind::InvalidOperation, "The game did not start");
    double warm = 0;
    for (int match = 0; match < matches; ++match) {
        if (match == warmUp) warm = ResidentMegabytes(getpid());
        ScriptedMatchServer server(static_cast<GameMode>(match % 4));
        server.Join(1, "Player", "A");
        StepMatchUntil(MatchManager::MatchRunning);
        StepSeconds(seconds);
        MatchManager::Instance()->GetObjective()->SetMatchTime(0);
        StepMatchUntil([] { return MatchManager::State() == MatchState::Lobby; });
    }
    const double last = ResidentMegabytes(getpid());
    return {{"rss_mb", last}, {"rss_growth_mb", last - warm}};
}

BENCHMARK("server", Server);
BENCHMARK("server-memory", ServerMemory);

} // namespace
