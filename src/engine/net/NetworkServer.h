#pragma once
#include "base/Event.h"
#include "engine/net/NetworkConnection.h"

namespace Engine {

class NetworkedComponent;
class SceneObject;

/// The server role. While it is not running, as on a client or offline, spawning and sending do nothing.
/// A message's handler is `void OnX(const ConnectionPtr& sender, const X& message)`.
class NetworkServer : public MessageHandlers<ConnectionPtr> {
public:
    /// The one that the frame loop runs.
    static NetworkServer& Main();

    Event<const ConnectionPtr&> Connected;
    /// Its player object is about to be destroyed, and can still be read. Not raised by `Stop`.
    Event<const ConnectionPtr&> Disconnected;
    Event<const ConnectionPtr&> PlayerRequested;

    void Start(std::unique_ptr<Transport> transport);
    /// Closes every connection, destroys the spawned objects and forgets the handlers. The port is free at once.
    void Stop();
    bool IsRunning() const { return _transport != nullptr; }
    int Port() const { return _transport ? _transport->LocalPort() : 0; }

    /// Gives every ready client a copy of an instance of a template that has a `NetworkIdentity`.
    void Spawn(Ref<SceneObject> object);
    /// Makes the object the connection's player, spawning it if need be. Only that connection may send it commands.
    void SpawnPlayer(Ref<SceneObject> object, const ConnectionPtr& owner);
    Ref<NetworkIdentity> Find(uint32_t id) const;

    /// Ready or not.
    template <class Message> void SendToAll(MessageId id, const Message& message, Channel channel = Channel::Reliable) {
        const NetworkWriter packet = MakePacket(PacketKind::Message, id.value, message);
        for (const auto& [peer, connection] : _connections) connection->SendPacket(packet, channel);
    }

    /// The two halves of a frame's work.
    void Receive();
    void SendChanges();

private:
    friend class NetworkIdentity;

    void HandleEvent(const TransportEvent& event);
    void HandlePacket(const ConnectionPtr& sender, NetworkReader reader);
    void HandleCommand(const NetworkConnection& sender, NetworkReader& reader);
    void MakeReady(NetworkConnection& connection);
    void SendSpawn(NetworkConnection& connection, Ref<NetworkIdentity> identity);
    void SendState(NetworkedComponent& component);
    void SendToReady(const NetworkWriter& packet, Channel channel);

    std::unique_ptr<Transport> _transport;
    std::map<PeerId, ConnectionPtr> _connections;
    /// In the order of spawning, which is the order in which a late joiner gets them.
    std::vector<std::pair<uint32_t, Ref<NetworkIdentity>>> _objects;
};

} // namespace Engine
