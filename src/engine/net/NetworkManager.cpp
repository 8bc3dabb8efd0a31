#include "engine/net/NetworkManager.h"

#include "base/Fields.h"
#include "base/Log.h"

#include <cerrno>
#include <cstring>

namespace Engine {

/// Players must be able to come back to a full match while their dead connections have not timed out yet.
constexpr int PeersPerPlayer = 2;

DESCRIBE(NetworkManager, FIELDS(_address, _port, _maxConnections), ADDED_BY_CODE)

bool NetworkManager::StartServer() {
    if (Server().IsRunning()) return false;
    errno = 0;
    auto transport = Transport::Listen(_address, _port, _maxConnections * PeersPerPlayer, _maxPeersPerAddress);
    if (!transport) {
        // The socket's own complaint, such as a port that another program holds, when the library left it.
        Log::Error("Cannot listen on {}:{}{}", _address, _port, errno ? fmt::format(": {}", std::strerror(errno)) : "");
        return false;
    }
    StartServer(std::move(transport));
    return true;
}

void NetworkManager::StartServer(std::unique_ptr<Transport> transport) {
    _port = transport->LocalPort();
    ListenToRoles();
    Server().Start(std::move(transport));
    OnServerRoleStarted();
}

void NetworkManager::StopServer() {
    if (!Server().IsRunning()) return;
    Server().Stop();
}

void NetworkManager::StartClient(std::unique_ptr<Transport> transport) {
    ListenToRoles();
    Client().Start(std::move(transport));
    OnClientRoleStarted();
}

void NetworkManager::StopBothRoles() {
    StopClient();
    StopServer();
}

void NetworkManager::ListenToRoles() {
    if (std::exchange(_listening, true)) return;
    Server().Connected.Add(this, &NetworkManager::OnConnectionOpened);
    Server().Disconnected.Add(this, &NetworkManager::OnConnectionClosed);
    Server().PlayerRequested.Add(this, &NetworkManager::OnPlayerRequested);
    Client().Connected.Add(this, &NetworkManager::OnConnectedToServer);
    Client().Disconnected.Add(this, &NetworkManager::OnDisconnectedFromServer);
}

} // namespace Engine
