#pragma once
#include <functional>
#include <string_view>

namespace Engine {

/// No more is taken from the transport in one frame, so that a flood cannot stall it.
constexpr int MaxPacketsPerFrame = 2048;

/// Keeps one peer's packets from doing harm: a malformed one is dropped with a warning, and any other exception is a
/// fault of the handler. The warnings soon stop, so that the peer cannot fill the log.
class PacketGuard {
public:
    void Run(std::string_view sender, const std::function<void()>& handle);

private:
    int _dropped = 0;
};

/// Runs a hook of the game's. An exception is logged as a fault, and the layer goes on.
void RunNetworkHook(std::string_view name, const std::function<void()>& hook);

} // namespace Engine
