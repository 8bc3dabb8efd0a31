#include "base/Files.h"
#include "base/Text.h"
#include "bench/Benchmark.h"
#include "bench/Digest.h"
#include "engine/math/Random.h"
#include "engine/render/RenderDevice.h"
#include "match/modes/GameModeController.h"
#include "support/EngineTest.h"
#include "support/InProcessMatch.h"
#include "support/MatchJourney.h"
#include "support/TestBackend.h"
#include "support/TestScope.h"

#include <chrono>
#include <csignal>
#include <fmt/core.h>
#include <fstream>
#include <memory>
#include <span>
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

/// A match server's memory from `/proc/PID/smaps_rollup`, in MiB: what it alone holds (`uss`, of which `dirty` is
/// written to), and its share of what it holds with others (`pss`).
struct Footprint {
    double uss = 0, pss = 0, dirty = 0;
};

Footprint FootprintOf(int process) {
    std::ifstream file(fmt::format("/proc/{}/smaps_rollup", process));
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    const auto mebibytes = [&](std::string_view key) { return FigureAfter(text, key) / 1024; };
    return {.uss = mebibytes("Private_Clean:") + mebibytes("Private_Dirty:"),
            .pss = mebibytes("\nPss:"),
            .dirty = mebibytes("Private_Dirty:")};
}

/// Where each `mark` in the text ends.
std::vector<size_t> Occurrences(const std::string& text, std::string_view mark) {
    std::vector<size_t> ends;
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1))
        ends.push_back(at + mark.size());
    return ends;
}

/// The ids of the match servers that the back end has started, in the order it started them.
std::vector<int> MatchServerProcesses(const std::string& log) {
    std::vector<int> processes;
    for (const size_t end : Occurrences(log, "Match server process ")) processes.push_back(std::stoi(log.substr(end)));
    return processes;
}

/// `count` match servers side by side, each in a match of one client that plays by itself and seven bots (the modes on
/// both packaged arenas in turn), and one more that waits for its next match. After ten seconds of play: the mean of
/// those in play, and the one that waits.
Figures Servers(double count) {
    constexpr double PlaySeconds = 10;
    const int matches = static_cast<int>(count);
    const TestScope scope;
    const QuickMatches quick(1, 3600);
    // Started one after another, the first would otherwise be won before the last begins.
    quick.NeverEndByScore();
    TestBackend backend(matches + 1);
    const auto log = [&] { return Files::Read(backend.DataFolder() / "private/match-servers.log"); };

    std::vector<std::unique_ptr<DrivenGame>> clients;
    for (int match = 0; match < matches; ++match) {
        DrivenGame::Options options = OnlineClient(backend, fmt::format("Player{}", match + 1));
        options.picture = DrivenGame::Picture::None;
        options.arguments.push_back("--source-address=" + LoopbackSource(match));
        clients.push_back(std::make_unique<DrivenGame>(options));
    }
    // A room takes more players while it gathers them: one of another mode or map is opened for each next client.
    for (int match = 0; match < matches; ++match) {
        DrivenGame& client = *clients[match];
        StartOnlineMatch(backend, {&client}, static_cast<GameMode>(match % 4), match / 4 % 2 ? "refinery" : "harbour");
        Deploy(client);
        AutoPlay(client);
    }
    // The one that waits has started when every match server has.
    clients.back()->WaitUntil("the waiting match server has started", [&] {
        const std::string text = log();
        return std::ssize(MatchServerProcesses(text)) == matches + 1 &&
               std::ssize(Occurrences(text, "Start Server on ")) == matches + 1;
    });
    clients.back()->Play(PlaySeconds);

    const std::vector<int> processes = MatchServerProcesses(log());
    Footprint playing;
    for (int match = 0; match < matches; ++match) {
        const Footprint one = FootprintOf(processes[match]);
        playing.uss += one.uss / matches;
        playing.pss += one.pss / matches;
        playing.dirty += one.dirty / matches;
    }
    const Footprint waiting = FootprintOf(processes.back());
    return {{"servers", matches},        {"uss_mb", playing.uss},      {"pss_mb", playing.pss},
            {"dirty_mb", playing.dirty}, {"idle_uss_mb", waiting.uss}, {"idle_dirty_mb", waiting.dirty}};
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

/// Bigger than any cache of the machines we measure on, so that reading it leaves them holding none of a step.
constexpr size_t CacheSweepBytes = 64 << 20;

/// A match server sleeps between frames, and other programs use the caches meanwhile: a step starts with its code and
/// data in none of them. Reading this much else first gives the same start in one process.
[[gnu::noinline]] void SweepCaches(std::span<const uint8_t> sweep) {
    constexpr size_t LineBytes = 64;
    uint8_t sum = 0;
    for (size_t at = 0; at < sweep.size(); at += LineBytes) sum ^= sweep[at];
    asm volatile("" : : "r"(sum));
}

/// One step, by itself, so that an instruction or cache count can be taken of it alone
/// (`valgrind --tool=callgrind --toggle-collect='*StepServerFrame*'`).
[[gnu::noinline]] void StepServerFrame() {
    Engine::FrameLoop::Step(TestFrameSeconds);
}

struct SteppedMatch {
    Digest players, sent;
    double bytes = 0;
    /// The steps' own wall time, without what is done between them, where the caches are swept.
    double stepSeconds = 0;
};

/// The steps of a running match (`valgrind --tool=callgrind --toggle-collect='*StepServerMatch*'` counts them), the
/// caches swept before each when `sweep` has any bytes.
[[gnu::noinline]] void StepServerMatch(ScriptedWire& wire, int steps, std::span<const uint8_t> sweep,
                                       SteppedMatch& match) {
    for (int step = 1; step <= steps; ++step) {
        if (sweep.empty()) {
            StepServerFrame();
        } else {
            SweepCaches(sweep);
            const auto start = std::chrono::steady_clock::now();
            StepServerFrame();
            match.stepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        if (step % 10 == 0) AddPlayers(match.players);
        for (auto& [peer, packets] : wire.sent)
            for (const ScriptedWire::Bytes& packet : packets) {
                match.sent.Add(packet);
                match.bytes += static_cast<double>(packet.size());
            }
        wire.sent.clear();
    }
}

/// A conquest match on a server that never draws, with one player who does nothing and seven bots, stepped on the
/// driven clock for that many game seconds from a fixed seed. Its line before the figures gives digests of the
/// players every 0.2 s and of every byte sent, which a change that keeps what the server decides and sends leaves as
/// they were.
Figures SteppedServer(double seconds, size_t sweepBytes) {
    const TestScope scope;
    Log::SetConsoleLevel(Log::Level::Error);
    Engine::RenderDevice::NeverDraw();
    if (!StartWithoutBackend()) throw Error(ErrorKind::InvalidOperation, "The game did not start");
    ScriptedMatchServer server(GameMode::Conquest);
    server.Join(1, "Player", "A");
    if (!StepMatchUntil(MatchManager::MatchRunning)) throw Error(ErrorKind::InvalidOperation, "No match started");
    MatchManager::Instance()->GetObjective()->SetDontEndMatch(true);
    // The match's first second sends its name, which is new each time.
    StepSeconds(1);
    server.wire.sent.clear();
    Engine::Random::Seed(1);

    const std::vector<uint8_t> sweep(sweepBytes, 1);
    const int steps = static_cast<int>(seconds / TestFrameSeconds);
    SteppedMatch match;
    const auto start = std::chrono::steady_clock::now();
    StepServerMatch(server.wire, steps, sweep, match);
    if (sweep.empty())
        match.stepSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fmt::print("players={:016x} sent={:016x}\n", match.players.Value(), match.sent.Value());
    return {{"steps", steps}, {"step_us", match.stepSeconds / steps * 1e6}, {"sent_kb", match.bytes / 1024}};
}

BENCHMARK("server", Server);
BENCHMARK("server-steps", [](double seconds) { return SteppedServer(seconds, 0); });
// The same steps, each starting with cold caches, as on a match server that slept for the rest of its frame.
BENCHMARK("server-steps-cold", [](double seconds) { return SteppedServer(seconds, CacheSweepBytes); });
BENCHMARK("server-memory", ServerMemory);
// Its number is how many match servers play, not seconds.
BENCHMARK("servers", Servers);

} // namespace
