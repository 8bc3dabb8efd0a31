#pragma once
#include "engine/net/Channel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine {

/// Names one connection of a transport. Never used twice.
using PeerId = int;

struct TransportEvent {
    enum class Kind { Opened, Received, Closed };

    Kind kind = Kind::Closed;
    PeerId peer = 0;
    std::vector<uint8_t> bytes;
    /// Of a closing: the other side went silent instead of closing.
    bool timedOut = false;
};

/// Carries packets between processes. Destroying it closes its connections and frees its port at once.
class Transport {
public:
    static constexpr size_t MaxPacketBytes = 256 * 1024;

    /// Null when the address cannot be bound. Port 0 picks a free one. A peer beyond `maxPeersPerAddress` from one
    /// address is turned away unreported; 0 sets no such limit.
    static std::unique_ptr<Transport> Listen(const std::string& address, int port, int maxPeers,
                                             int maxPeersPerAddress = 0);
    /// Reports `Opened` or `Closed` later, whatever goes wrong. `from` names the local address to send from, if any.
    static std::unique_ptr<Transport> Connect(const std::string& address, int port, const std::string& from = {});

    virtual ~Transport() = default;

    /// The next thing that happened. Never blocks.
    virtual std::optional<TransportEvent> Poll() = 0;
    /// The same, written over `event`, whose room for bytes is kept from one packet to the next. False, with `event`
    /// as it was, when nothing happened.
    virtual bool PollInto(TransportEvent& event);
    virtual void Send(PeerId peer, Channel channel, std::span<const uint8_t> bytes) = 0;
    virtual void Flush() = 0;
    /// What was sent before is still delivered. `Closed` is reported by the next poll.
    virtual void Close(PeerId peer) = 0;

    virtual int RoundTripMilliseconds(PeerId peer) const = 0;
    virtual std::string AddressOf(PeerId peer) const = 0;
    virtual int LocalPort() const = 0;
};

} // namespace Engine
