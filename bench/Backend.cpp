/*
 * Measures the back end under 500 logged-in players. LogIn fills one list of players for each
 * sender thread; BackendLoad then has each sender go round its list, one request at a time, until
 * the time is up, with Mixed picking the request. The threads need no lock for their results: each
 * writes only to its own element of a vector sized beforehand, and these are read after the
 * threads are joined.
 */
#include "base/JsonMapping.h"
#include "bench/Benchmark.h"
#include "data/Calibration.h"
#include "server/api/Routes.h"
#include "support/TestBackend.h"
#include "support/TestScope.h"

#include <atomic>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using Routes = MetagameRoutes;

constexpr int Connections = 500;
/// Each keeps one request in flight, turn by turn over its share of the connections.
constexpr int Senders = 25;
constexpr int TopPageSize = 20;

struct SenderResult {
    std::vector<double> milliseconds;
    int errors = 0;
    std::string firstError;
};

/// What a player in the menus asks for, most of it reading and some of it writing.
Json Mixed(TestPlayer& player, const TestPlayer& other, int turn) {
    switch (turn % 6) {
    case 0: return player.Call(Routes::GetQuestsRoute);
    case 1: return player.Call(Routes::GetTopGlobalRoute, Json::Object({{"pageSize", TopPageSize}}));
    case 2: return player.Call(Routes::GetOffersRoute);
    case 3: return player.Call(Routes::GetPublicProfileRoute, Json::Object({{"publicId", ToJson(other.id)}}));
    case 4: return player.Call(Routes::OptimizeLoadoutRoute, Json::Object({{"LoadoutPosition", 0}}));
    default:
        const std::string name(Calibration::Files().front().name);
        return player.Call(Routes::GetMetagameHashRoute, Json::Object({{"fileName", name}}));
    }
}

/// Logs in the players of one sender, in parallel with the others, each from an address of its own.
std::vector<std::vector<std::unique_ptr<TestPlayer>>> LogIn(const TestBackend& backend) {
    // 500 / 25 gives each sender 20 players. The division drops a remainder, so Connections must
    // stay a multiple of Senders for all of them to be opened.
    constexpr int PerSender = Connections / Senders;
    std::vector<std::vector<std::unique_ptr<TestPlayer>>> players(Senders);
    std::vector<std::jthread> threads;
    threads.reserve(Senders);
    for (int sender = 0; sender < Senders; ++sender)
        threads.emplace_back([&backend, &share = players[sender], sender] {
            for (int index = 0; index < PerSender; ++index)
                share.push_back(backend.LogIn({}, LoopbackSource(sender * PerSender + index)));
        });
    // Destroying a jthread joins it, so every list is full before the vector is returned.
    threads.clear();
    return players;
}

/// Many players logged in at once, each of them asking in turn.
Figures BackendLoad(double seconds) {
    const TestScope scope;
    TestBackend backend;
    auto players = LogIn(backend);

    std::vector<SenderResult> results(Senders);
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    {
        // These threads are joined where this block closes, before the results are read.
        std::vector<std::jthread> threads;
        threads.reserve(Senders);
        for (int sender = 0; sender < Senders; ++sender)
            threads.emplace_back([&, sender] {
                auto& share = players[sender];
                const TestPlayer& other = *players[(sender + 1) % Senders].front();
                for (int turn = 0; Clock::now() < end; ++turn) {
                    const auto start = Clock::now();
                    // An exception that left the thread's function would terminate the program.
                    // Caught here, it is counted, and the failed request's time is still recorded
                    // below.
                    try {
                        // Adding the sender staggers the kinds: on turn 0, sender 0 asks for
                        // quests and sender 1 for the top list. With 20 players and six kinds, one
                        // player meets three kinds: the first of sender 0 has turns 0, 20 and 40,
                        // so cases 0, 2 and 4.
                        Mixed(*share[turn % share.size()], other, turn + sender);
                    } catch (const std::exception& error) {
                        if (results[sender].errors++ == 0) results[sender].firstError = error.what();
                    }
                    results[sender].milliseconds.push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                }
            });
    }

    std::vector<double> all;
    int errors = 0;
    for (const SenderResult& result : results) {
        all.insert(all.end(), result.milliseconds.begin(), result.milliseconds.end());
        errors += result.errors;
        if (!result.firstError.empty()) fmt::print(stderr, "A request failed: {}\n", result.firstError);
    }
    return {{"requests_per_s", static_cast<double>(all.size()) / seconds},
            {"p99_ms", Percentile(all, 0.99)},
            {"errors", errors}};
}

BENCHMARK("backend", BackendLoad);

} // namespace
