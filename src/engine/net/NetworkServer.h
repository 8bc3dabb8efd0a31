#pragma once
#include "base/Event.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/PacketGuard.h"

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
    /// From now until `Stop`, a connection that has not been `Admit`ted gets nothing from `SendToAll`, and is closed
    /// when it declares itself ready or asks for a player: for a server that checks who connects.
    void RequireAdmission() { _admissionRequired = true; }
    int Port() const { return _transport ? _transport->LocalPort() : 0; }
    /// Logs a line about a connection that has not been admitted, under its address's budget: however often a
    /// stranger connects, it adds a bounded number of lines a minute.
    void LogStranger(const NetworkConnection& connection, std::string_view line);

    /// Gives every ready client a copy of an instance of a template that has a `NetworkIdentity`.
    void Spawn(Ref<SceneObject> object);
    /// Makes the object the connection's player, spawning it if need be. Only that connection may send it commands.
    void SpawnPlayer(Ref<SceneObject> object, const ConnectionPtr& owner);
    Ref<NetworkIdentity> Find(uint32_t id) const;

    /// Ready or not, but admitted if need be.
    template <class Message> void SendToAll(MessageId id, const Message& message, Channel channel = Channel::Reliable) {
        const NetworkWriter packet = MakePacket(PacketKind::Message, id.value, message);
        for (const auto& [peer, connection] : _connections)
            if (MayHear(*connection)) connection->SendPacket(packet, channel);
    }

    /// The two halves of a frame's work.
    void Receive();
    void SendChanges();

private:
    friend class NetworkIdentity;
    friend class NetworkedComponent;

    /// A component with a state to send, or one sent unreliably that may still need sending reliably. By its place:
    /// the spawning order of its object, and its index there.
    struct Due {
        uint64_t place;
        /// Its `_nextSyncTime`, which only a send changes.
        float notBefore;
        Ref<NetworkedComponent> component;
    };

    bool MayHear(const NetworkConnection& connection) const { return !_admissionRequired || connection.IsAdmitted(); }
    void HandleEvent(const TransportEvent& event);
    void HandlePacket(const ConnectionPtr& sender, NetworkReader reader);
    void HandleCommand(const NetworkConnection& sender, NetworkReader& reader);
    /// Closes one that is not.
    bool IsAdmitted(NetworkConnection& sender);
    void MakeReady(NetworkConnection& connection);
    void SendSpawn(NetworkConnection& connection, Ref<NetworkIdentity> identity);
    void SendState(NetworkedComponent& component);
    void NoteDue(NetworkedComponent& component, const NetworkIdentity& identity);
    static bool HasStateDue(const NetworkedComponent& component);
    void SendToReady(const NetworkWriter& packet, Channel channel);

    std::unique_ptr<Transport> _transport;
    PacketGuard _guard;
    bool _admissionRequired = false;
    /// What the last packet was read into, kept for its room.
    TransportEvent _received;
    std::map<PeerId, ConnectionPtr> _connections;
    /// In the order of spawning, which is the order in which a late joiner gets them.
    std::vector<std::pair<uint32_t, Ref<NetworkIdentity>>> _objects;
    uint32_t _spawns = 0;
    /// Those due at the next send. Most objects change seldom, and a send visits only these.
    std::vector<Due> _due;
    /// Those of this send, by place, and the one being sent: a component that comes due with a later place joins this
    /// send, as it would by walking every object in order.
    std::vector<Due> _sending;
    size_t _sendingAt = 0;
};

} // namespace Engine
