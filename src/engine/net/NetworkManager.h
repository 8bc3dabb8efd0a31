#pragma once
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Starts and stops the process's two roles, and tells a subclass what happens to them. It declares no client ready,
/// makes no player and loads no scene by itself. A transport error shows as the closing of the connection.
class NetworkManager : public Component {
    ENGINE_COMPONENT(NetworkManager)

public:
    static NetworkServer& Server() { return NetworkServer::Main(); }
    static NetworkClient& Client() { return NetworkClient::Main(); }

    /// What the client connects to, and what the server listens on.
    const std::string& Address() const { return _address; }
    void SetAddress(std::string address) { _address = std::move(address); }
    /// A server started on port 0 picks a free one and stores it here, so that a restart binds the same.
    int Port() const { return _port; }
    void SetPort(int port) { _port = port; }
    int MaxConnections() const { return _maxConnections; }
    /// Peers from one address that a server started after this takes at once; 0 for any number.
    void SetMaxPeersPerAddress(int peers) { _maxPeersPerAddress = peers; }

    /// False when the port cannot be bound.
    bool StartServer();
    void StartServer(std::unique_ptr<Transport> transport);
    void StopServer();
    void StartClient() { StartClient(Transport::Connect(_address, _port)); }
    void StartClient(std::unique_ptr<Transport> transport);
    /// Runs no hook, and is safe inside any.
    void StopClient() { Client().Stop(); }
    void StopBothRoles();

protected:
    /// The place to register the server's message handlers.
    virtual void OnServerRoleStarted() {}
    virtual void OnConnectionOpened(const ConnectionPtr& /*connection*/) {}
    /// The connection's player object is destroyed at the end of the frame.
    virtual void OnConnectionClosed(const ConnectionPtr& /*connection*/) {}
    /// Answer with `Server().SpawnPlayer`, or close the connection.
    virtual void OnPlayerRequested(const ConnectionPtr& /*connection*/) {}

    /// The place to register the client's message handlers.
    virtual void OnClientRoleStarted() {}
    virtual void OnConnectedToServer() {}
    /// Also when the connection could not be made. The client role has stopped by then.
    virtual void OnDisconnectedFromServer() {}

private:
    void ListenToRoles();

    std::string _address = "127.0.0.1";
    int _port = 0;
    int _maxConnections = 8;
    int _maxPeersPerAddress = 0;
    bool _listening = false;
};

} // namespace Engine
