#include "engine/net/PacketGuard.h"

#include "base/Log.h"
#include "engine/net/NetworkReader.h"

namespace Engine {

constexpr int MaxWarnings = 20;

void PacketGuard::Run(std::string_view sender, const std::function<void()>& handle) {
    try {
        handle();
    } catch (const MalformedPacket& problem) {
        if (_dropped == MaxWarnings) return;
        ++_dropped;
        Log::Warning("Dropped a packet from {}: {}{}", sender, problem.what(),
                     _dropped == MaxWarnings ? " (no more of these will be logged)" : "");
    } catch (...) {
        Log::Fault(fmt::format("handling a packet from {}", sender));
    }
}

void RunNetworkHook(std::string_view name, const std::function<void()>& hook) {
    try {
        hook();
    } catch (...) {
        Log::Fault(name);
    }
}

} // namespace Engine
