#pragma once
#include "backend/server/Server.h"

namespace Backend {

/// The HTTPS side: remote configuration, the time, calibration files and bundles. It runs on threads of its own and
/// touches neither the database nor the game's model. In the data folder, `config.json` is the remote configuration,
/// and `bundles/` goes before the packaged bundles.
class WebServer {
public:
    /// Throws `Io` when the port is taken.
    WebServer(const Server& server, const Platform::IdentityFiles& identity);
    ~WebServer();

    int Port() const { return _port; }

private:
    struct Listener;

    std::unique_ptr<Listener> _listener;
    int _port = 0;
};

} // namespace Backend
