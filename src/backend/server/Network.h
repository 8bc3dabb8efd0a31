#pragma once
#include "backend/server/Server.h"

namespace Backend {

/// The back end's three TLS listeners and its event loop. Only the players' listener is ever on a public address.
class Network {
public:
    /// Throws `Io` when a port is taken.
    Network(Server& server, const Platform::IdentityFiles& identity);
    ~Network();

    int PortOf(Door door) const;
    /// Until SIGINT or SIGTERM.
    void Run();

private:
    class Loop;
    std::unique_ptr<Loop> _loop;
};

} // namespace Backend
