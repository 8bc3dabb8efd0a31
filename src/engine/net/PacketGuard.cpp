/*
 * Stops exceptions from packet handlers and hooks at this boundary by logging them, and limits how
 * many lines one address can add to the log. Each address has a budget that starts with its first
 * line; lines beyond it are only counted, and a sweep reports the count once the period is over.
 */
#include "engine/net/PacketGuard.h"

#include "base/Log.h"
#include "engine/net/NetworkReader.h"

#include <utility>

namespace Engine {

void PacketGuard::Run(std::string_view sender, const std::function<void()>& handle) {
    // Sweeping here too lets the counts come out even when no packet causes a new line.
    SweepIfDue(Clock::now());
    try {
        handle();
    } catch (const MalformedPacket& problem) {
        Note(sender, Log::Level::Warning, fmt::format("Dropped a packet from {}: {}", sender, problem.what()));
    } catch (...) {
        Log::Fault(fmt::format("handling a packet from {}", sender));
    }
}

void PacketGuard::Note(std::string_view sender, Log::Level level, std::string_view line) {
    const Clock::time_point now = Clock::now();
    SweepIfDue(now);
    auto budget = _budgets.find(sender);
    if (budget == _budgets.end()) {
        // A full table takes no new address, which bounds its memory; such lines share one count.
        if (_budgets.size() >= MaxAddresses) {
            ++_leftOutOfOthers;
            return;
        }
        budget = _budgets.emplace(std::string(sender), Budget{.since = now}).first;
    }
    if (budget->second.logged == MaxLines) {
        ++budget->second.leftOut;
        return;
    }
    ++budget->second.logged;
    // The last line within the budget falls through, to say that silence follows.
    if (budget->second.logged < MaxLines) return Log::Write(level, line);
    Log::Write(level, fmt::format("{} (more about this address are only counted for a while)", line));
}

void PacketGuard::SweepIfDue(Clock::time_point now) {
    // Walks the table at most once a second, however many packets arrive.
    if (now - _swept < std::chrono::seconds(1)) return;
    _swept = now;
    std::erase_if(_budgets, [now](const auto& entry) {
        const auto& [sender, budget] = entry;
        if (now - budget.since < BudgetPeriod) return false;
        ReportLeftOut(sender, budget.leftOut);
        return true;
    });
    // While the table is full the shared count keeps growing, and is reported in one line when
    // there is room again.
    if (_budgets.size() < MaxAddresses) ReportLeftOut("other addresses", std::exchange(_leftOutOfOthers, 0));
}

void PacketGuard::ReportLeftOut() {
    for (const auto& [sender, budget] : std::exchange(_budgets, {})) ReportLeftOut(sender, budget.leftOut);
    ReportLeftOut("other addresses", std::exchange(_leftOutOfOthers, 0));
}

void PacketGuard::ReportLeftOut(std::string_view sender, int count) {
    if (count > 0) Log::Warning("Left {} more lines about {} out of the log", count, sender);
}

void RunNetworkHook(std::string_view name, const std::function<void()>& hook) {
    try {
        hook();
    } catch (...) {
        Log::Fault(name);
    }
}

} // namespace Engine
