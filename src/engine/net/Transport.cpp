#include "engine/net/Transport.h"

#include <enet/enet.h>

#include <deque>
#include <map>

namespace Engine {
namespace {

/// Long enough to sit out a peer that is busy loading a map.
constexpr uint32_t SilenceLimitMilliseconds = 10'000;
constexpr uint32_t PingIntervalMilliseconds = 250;
constexpr size_t MaxWaitingBytes = 4 * 1024 * 1024;
/// Room in the socket for what arrives between two frames, when a flood of datagrams comes with the peers' own: the
/// system may give less.
constexpr int ReceiveBufferBytes = 4 * 1024 * 1024;
/// The library reads at most 256 datagrams a call, and ends the call at one too large for it. A round of polls reads
/// the socket again until it is dry, but at most this many times, so that a flood cannot hold a frame for ever.
constexpr int MaxReadsPerRound = 64;
/// Sent with every closing, so that the other side can tell it from a peer that went silent, which the library
/// reports as a closing whose code is 0.
constexpr uint32_t ClosedOnPurpose = 1;
constexpr uint32_t WentSilent = 0;

std::optional<ENetAddress> Resolve(const std::string& host, int port) {
    [[maybe_unused]] static const int initialised = enet_initialize();
    ENetAddress address{.port = static_cast<uint16_t>(port)};
    if (port < 0 || port > UINT16_MAX || enet_address_set_host(&address, host.c_str()) != 0) return std::nullopt;
    return address;
}

class UdpTransport final : public Transport {
public:
    /// Takes over the host, which is null when none could be made.
    explicit UdpTransport(ENetHost* host, int maxPeersPerAddress = 0) : _host(host) {
        if (!_host) return;
        _host->maximumPacketSize = MaxPacketBytes;
        _host->maximumWaitingData = MaxWaitingBytes;
        // The library leaves the rest unanswered, even half-way through their handshake, so they hold no slot.
        if (maxPeersPerAddress > 0) _host->duplicatePeers = static_cast<size_t>(maxPeersPerAddress);
        enet_socket_set_option(_host->socket, ENET_SOCKOPT_RCVBUF, ReceiveBufferBytes);
    }

    ~UdpTransport() override {
        if (!_host) return;
        enet_host_flush(_host);
        for (ENetPeer& peer : std::span(_host->peers, _host->peerCount))
            enet_peer_disconnect_now(&peer, ClosedOnPurpose);
        enet_host_destroy(_host);
    }

    void ConnectTo(const std::optional<ENetAddress>& address) {
        ENetPeer* peer = _host && address ? enet_host_connect(_host, &*address, ChannelCount, 0) : nullptr;
        if (peer)
            Adopt(peer);
        else
            _closed.push_back(++_lastId);
    }

    std::optional<TransportEvent> Poll() override {
        TransportEvent event;
        return PollInto(event) ? std::optional(std::move(event)) : std::nullopt;
    }

    bool PollInto(TransportEvent& event) override {
        if (!_closed.empty()) {
            event = {TransportEvent::Kind::Closed, _closed.front(), std::move(event.bytes)};
            event.bytes.clear();
            _closed.pop_front();
            return true;
        }
        ENetEvent next;
        while (_host && NextEvent(next))
            if (Translate(next, event)) return true;
        return false;
    }

    void Send(PeerId id, Channel channel, std::span<const uint8_t> bytes) override {
        ENetPeer* peer = Find(id);
        if (!peer) return;
        const auto flags =
            channel == Channel::Unreliable ? ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT : ENET_PACKET_FLAG_RELIABLE;
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
        if (enet_peer_send(peer, static_cast<uint8_t>(channel), packet) != 0) enet_packet_destroy(packet);
    }

    void Flush() override {
        if (_host) enet_host_flush(_host);
    }

    void Close(PeerId id) override {
        ENetPeer* peer = Find(id);
        if (!peer) return;
        Forget(peer);
        enet_peer_disconnect_later(peer, ClosedOnPurpose);
        _closed.push_back(id);
    }

    int RoundTripMilliseconds(PeerId id) const override {
        const ENetPeer* peer = Find(id);
        return peer ? static_cast<int>(peer->roundTripTime) : 0;
    }

    std::string AddressOf(PeerId id) const override {
        char text[64] = "";
        if (const ENetPeer* peer = Find(id)) enet_address_get_host_ip(&peer->address, text, sizeof text);
        return text;
    }

    int LocalPort() const override { return _host ? _host->address.port : 0; }

private:
    /// A round of polls reads the socket until it is dry and hands out what that read; the rest of the round reads
    /// it again only when it has more. Whatever is waiting in the socket waits behind a flood of datagrams that are
    /// no peer's, so they are read as fast as they come, not a batch a frame. A round ends when nothing is left.
    bool NextEvent(ENetEvent& event) {
        if (_reading && enet_host_check_events(_host, &event) > 0) return true;
        for (bool first = !_reading; _reads < MaxReadsPerRound && (first || SocketHasMore()); first = false) {
            ++_reads;
            // Below zero: a datagram that the library could not take, which is no reason to stop reading.
            if (enet_host_service(_host, &event, 0) > 0) return _reading = true;
        }
        _reading = false;
        _reads = 0;
        return false;
    }

    bool SocketHasMore() const {
        enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
        return enet_socket_wait(_host->socket, &condition, 0) == 0 && (condition & ENET_SOCKET_WAIT_RECEIVE) != 0;
    }

    static PeerId IdOf(const ENetPeer* peer) { return static_cast<PeerId>(reinterpret_cast<intptr_t>(peer->data)); }

    ENetPeer* Find(PeerId id) const {
        const auto found = _peers.find(id);
        return found == _peers.end() ? nullptr : found->second;
    }

    void Adopt(ENetPeer* peer) {
        _peers[++_lastId] = peer;
        peer->data = reinterpret_cast<void*>(static_cast<intptr_t>(_lastId));
        enet_peer_timeout(peer, 0, SilenceLimitMilliseconds, SilenceLimitMilliseconds);
        enet_peer_ping_interval(peer, PingIntervalMilliseconds);
    }

    void Forget(ENetPeer* peer) {
        _peers.erase(IdOf(peer));
        peer->data = nullptr;
    }

    /// False for what is not to be reported, leaving `translated` as it was.
    bool Translate(const ENetEvent& event, TransportEvent& translated) {
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            if (IdOf(event.peer) == 0) Adopt(event.peer);
            // Left alone, the library answers jitter by dropping unreliable packets itself.
            enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                         ENET_PEER_PACKET_THROTTLE_SCALE, 0);
            translated.kind = TransportEvent::Kind::Opened;
            translated.peer = IdOf(event.peer);
            translated.bytes.clear();
            translated.timedOut = false;
            return true;
        }

        const PeerId peer = IdOf(event.peer);
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            // A peer closed from this side has been reported already.
            if (peer != 0) translated.bytes.assign(event.packet->data, event.packet->data + event.packet->dataLength);
            enet_packet_destroy(event.packet);
            if (peer == 0) return false;
            translated.kind = TransportEvent::Kind::Received;
            translated.timedOut = false;
        } else {
            Forget(event.peer);
            if (peer == 0) return false;
            translated.kind = TransportEvent::Kind::Closed;
            translated.timedOut = event.data == WentSilent;
            translated.bytes.clear();
        }
        translated.peer = peer;
        return true;
    }

    ENetHost* _host;
    std::map<PeerId, ENetPeer*> _peers;
    std::deque<PeerId> _closed;
    PeerId _lastId = 0;
    bool _reading = false;
    /// The socket's reads in this round.
    int _reads = 0;
};

} // namespace

bool Transport::PollInto(TransportEvent& event) {
    std::optional<TransportEvent> next = Poll();
    if (next) event = std::move(*next);
    return next.has_value();
}

std::unique_ptr<Transport> Transport::Listen(const std::string& address, int port, int maxPeers,
                                             int maxPeersPerAddress) {
    const auto resolved = Resolve(address, port);
    ENetHost* host = resolved ? enet_host_create(&*resolved, maxPeers, ChannelCount, 0, 0) : nullptr;
    return host ? std::make_unique<UdpTransport>(host, maxPeersPerAddress) : nullptr;
}

std::unique_ptr<Transport> Transport::Connect(const std::string& address, int port, const std::string& from) {
    const auto resolved = Resolve(address, port);
    const auto local = from.empty() ? std::nullopt : Resolve(from, 0);
    auto transport = std::make_unique<UdpTransport>(enet_host_create(local ? &*local : nullptr, 1, ChannelCount, 0, 0));
    transport->ConnectTo(resolved);
    return transport;
}

} // namespace Engine
