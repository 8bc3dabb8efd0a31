#include "engine/system/FreePort.h"

#include "base/Error.h"
#include "base/ScopeExit.h"

#include <netinet/in.h>
#include <unistd.h>

namespace Engine {

int FreePort(Protocol protocol) {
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
