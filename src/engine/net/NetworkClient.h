#pragma once
#include "base/Event.h"
#include "engine/net/Messages.h"
#include "engine/net/PacketGuard.h"
#include "engine/net/Transport.h"

namespace Engine {

class NetworkIdentity;

/// The client role. While it is not connected, sending does nothing.
/// A message's handler is `void OnX(const X& message)`.
class NetworkClient : public MessageHandlers<> {
public:
    /// The one that the frame loop runs.
    static NetworkClient& Main();

    Event<> Connected;
    /// The connection was lost, closed or could not be made, and the role has stopped. Not raised by `Stop`.
    Event<> Disconnected;

    void Start(std::unique_ptr<Transport> transport);
    /// Closes the connection, destroys the copies of the server's objects and forgets the handlers.
    void Stop();
    /// Closes the connection as the server might: `Disconnected` follows in the next frame.
    void Disconnect();
    /// Connecting or connected.
    bool IsRunning() const { return _transport != nullptr; }
    bool IsConnected() const { return _server.has_value(); }
    /// The last closing came from a server that went silent rather than one that closed the connection.
    bool LostByTimeout() const { return _lostByTimeout; }
    /// 0 when not connected.
    int RoundTripMilliseconds() const;

    /// Asks for the server's objects, present and future. Call it once the map is loaded.
    void DeclareReady();
    void RequestPlayer();
    Ref<NetworkIdentity> Find(uint32_t id) const;

    template <class Message> void Send(MessageId id, const Message& message, Channel channel = Channel::Reliable) {
        SendPacket(MakePacket(PacketKind::Message, id.value, message), channel);
    }

    /// The two halves of a frame's work.
    void Receive();
    void Flush();

private:
    friend class NetworkIdentity;

    void SendPacket(const NetworkWriter& packet, Channel channel);
    void HandleEvent(const TransportEvent& event);
    void HandlePacket(NetworkReader reader);
    void HandleSpawn(NetworkReader& reader);
    void ReadInitialState(Ref<NetworkIdentity> identity, NetworkReader& reader);
    void HandleOwn(Ref<NetworkIdentity> identity);
    void HandleState(NetworkReader& reader);
    void HandleCall(NetworkReader& reader);
    void Despawn(uint32_t id);

    std::unique_ptr<Transport> _transport;
    /// What the last packet was read into, kept for its room.
    TransportEvent _received;
    std::optional<PeerId> _server;
    bool _lostByTimeout = false;
    std::map<uint32_t, Ref<NetworkIdentity>> _objects;
    PacketGuard _guard;
};

} // namespace Engine
