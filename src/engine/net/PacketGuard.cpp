#include "engine/net/PacketGuard.h"

#include "base/Log.h"
#include "engine/net/NetworkReader.h"

#include <utility>

namespace Engine {

void PacketGuard::Run(std::string_view sender, const std::function<void()>& handle) {
    const Clock::time_point now = Clock::now();
    if (now - _swept >= std::chrono::seconds(1)) Sweep(now);
    try {
        handle();
    } catch (const MalformedPacket& problem) {
        Warn(sender, problem.what());
    } catch (...) {
        Log::Fault(fmt::format("handling a packet from {}", sender));
    }
}

void PacketGuard::Warn(std::string_view sender, std::string_view problem) {
    auto budget = _budgets.find(sender);
    if (budget == _budgets.end()) {
        if (_budgets.size() >= MaxAddresses) {
            ++_leftOutOfOthers;
            return;
        }
        budget = _budgets.emplace(std::string(sender), Budget{.since = Clock::now()}).first;
    }
    if (budget->second.logged == MaxWarnings) {
        ++budget->second.leftOut;
        return;
    }
    ++budget->second.logged;
    Log::Warning("Dropped a packet from {}: {}{}", sender, problem,
                 budget->second.logged == MaxWarnings ? " (more from this address are only counted for a while)" : "");
}

void PacketGuard::Sweep(Clock::time_point now) {
    _swept = now;
    std::erase_if(_budgets, [now](const auto& entry) {
        const auto& [sender, budget] = entry;
        if (now - budget.since < BudgetPeriod) return false;
        ReportLeftOut(sender, budget.leftOut);
        return true;
    });
    if (_budgets.size() < MaxAddresses) ReportLeftOut("other addresses", std::exchange(_leftOutOfOthers, 0));
}

void PacketGuard::ReportLeftOut() {
    for (const auto& [sender, budget] : std::exchange(_budgets, {})) ReportLeftOut(sender, budget.leftOut);
    ReportLeftOut("other addresses", std::exchange(_leftOutOfOthers, 0));
}

void PacketGuard::ReportLeftOut(std::string_view sender, int count) {
    if (count > 0) Log::Warning("Dropped {} more packets from {} without a warning for each", count, sender);
}

void RunNetworkHook(std::string_view name, const std::function<void()>& hook) {
    try {
        hook();
    } catch (...) {
        Log::Fault(name);
    }
}

} // namespace Engine
