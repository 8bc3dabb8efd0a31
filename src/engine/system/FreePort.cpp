#include "engine/system/FreePort.h"

#include "base/Error.h"
#include "base/ScopeExit.h"

#include <fstream>
#include <netinet/in.h>
#include <random>
#include <unistd.h>

namespace Engine {
namespace {

/// The lowest port that the system hands out to outgoing connections and to sockets bound to port 0.
int FirstEphemeralPort() {
    std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
    int first = 0;
    if (range >> first) return first;
    return 32768;
}

bool IsFree(Protocol protocol, int port) {
    const int probe = socket(AF_INET, (protocol == Protocol::Tcp ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC, 0);
    const ScopeExit closing{[probe] { close(probe); }};
    sockaddr_in address{
        .sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port)), .sin_addr = {htonl(INADDR_ANY)}};
    return bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

} // namespace

int FreePort(Protocol protocol) {
    // A port from the system's own range could be taken by any outgoing connection before the child binds it, and
    // then stay taken for as long as that connection lives: the port comes from just below that range instead.
    const int end = FirstEphemeralPort();
    const int begin = std::max(1024, end - 12000);
    if (end - begin >= 1000) {
        std::mt19937 random(std::random_device{}());
        const int start = std::uniform_int_distribution<int>(begin, end - 1)(random);
        for (int tried = 0; tried < end - begin; ++tried) {
            const int port = begin + (start - begin + tried) % (end - begin);
            if (IsFree(protocol, port)) return port;
        }
    }
    const int probe = socket(AF_INET, (protocol == Protocol::Tcp ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC, 0);
    const ScopeExit closing{[probe] { close(probe); }};
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    if (bind(probe, generic, size) != 0 || getsockname(probe, generic, &size) != 0)
        throw Error(ErrorKind::Io, "There is no free port");
    return ntohs(address.sin_port);
}

} // namespace Engine
