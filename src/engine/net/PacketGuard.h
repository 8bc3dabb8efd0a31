#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Log {
enum class Level;
}

namespace Engine {

/// No more is taken from the transport in one frame, so that a flood cannot stall it.
constexpr int MaxPacketsPerFrame = 2048;

/// Keeps peers' packets from doing harm: a malformed one is dropped with a warning, and any other exception is a
/// fault of the handler. Each address has a budget of lines a minute, for those warnings and for what is noted of
/// its connections before they are admitted, which reconnecting does not renew, so that no peer can fill the log;
/// once its minute has passed, a line says how many were left out.
class PacketGuard {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr int MaxLines = 20;
    static constexpr auto BudgetPeriod = std::chrono::minutes(1);
    /// Addresses beyond this many share one count of what was left out.
    static constexpr size_t MaxAddresses = 256;

    void Run(std::string_view sender, const std::function<void()>& handle);
    /// Logs a line about a peer, if its address's budget allows.
    void Note(std::string_view sender, Log::Level level, std::string_view line);
    /// Says how many lines were left out, of every address, and starts their budgets again.
    void ReportLeftOut();

private:
    struct Budget {
        Clock::time_point since;
        int logged = 0;
        int leftOut = 0;
    };

    /// Reports and forgets the addresses whose period has passed, once a second at most.
    void SweepIfDue(Clock::time_point now);
    static void ReportLeftOut(std::string_view sender, int count);

    std::map<std::string, Budget, std::less<>> _budgets;
    int _leftOutOfOthers = 0;
    Clock::time_point _swept;
};

/// Runs a hook of the game's. An exception is logged as a fault, and the layer goes on.
void RunNetworkHook(std::string_view name, const std::function<void()>& hook);

} // namespace Engine
