#pragma once
#include "engine/net/Messages.h"
#include "engine/net/Transport.h"

namespace Engine {

class NetworkIdentity;

/// One client, as the server sees it. It may be kept after it has closed; it then sends nothing.
class NetworkConnection {
public:
    NetworkConnection(Transport& transport, PeerId id);

    int Id() const { return _id; }
    const std::string& Address() const { return _address; }
    bool IsOpen() const { return _transport != nullptr; }
    /// It gets spawns, state and remote calls only once it has declared itself ready.
    bool IsReady() const { return _ready; }
    /// On a server that requires admission, it may declare itself ready, or ask for a player, only once admitted.
    bool IsAdmitted() const { return _admitted; }
    void Admit() { _admitted = true; }
    Ref<NetworkIdentity> Player() const { return _player; }
    int RoundTripMilliseconds() const;

    template <class Message> void Send(MessageId id, const Message& message, Channel channel = Channel::Reliable) {
        SendPacket(MakePacket(PacketKind::Message, id.value, message), channel);
    }
    /// What was sent is still delivered. The server handles the closing in its next frame, like any other.
    void Close();

private:
    friend class NetworkServer;

    void SendPacket(const NetworkWriter& packet, Channel channel);

    Transport* _transport;
    PeerId _id;
    std::string _address;
    bool _ready = false;
    bool _admitted = false;
    Ref<NetworkIdentity> _player;
};

using ConnectionPtr = std::shared_ptr<NetworkConnection>;

} // namespace Engine
