/*
 * Stands in for the network in a test: events queued in `incoming` come out of the transport's
 * Poll one at a time, and what the code under test sends is kept by peer in `sent`. The test
 * writes packets with Receive and reads the answers with SentTo. Both sides work on the same
 * containers through a reference and without a lock, so they belong on one thread.
 */
#pragma once
#include "engine/net/Messages.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/Transport.h"

#include <deque>
#include <map>

// A transport in the test's own process, with no socket.

/// Packets that the test writes, and those that it is sent.
class ScriptedWire {
public:
    using Bytes = std::vector<uint8_t>;
    using Kind = Engine::TransportEvent::Kind;

    // Oldest first: Poll takes from the front, Receive and Close add at the back.
    std::deque<Engine::TransportEvent> incoming;
    std::map<Engine::PeerId, std::vector<Bytes>> sent;
    /// Beside `sent`, the channel of each.
    std::map<Engine::PeerId, std::vector<Engine::Channel>> channels;
    // In the order of the calls, so a peer that is closed twice stands here twice.
    std::vector<Engine::PeerId> closed;
    /// Milliseconds, by peer; 0 for the others.
    std::map<Engine::PeerId, int> roundTrips;

    /// The wire must outlive it.
    std::unique_ptr<Engine::Transport> MakeTransport() { return std::make_unique<End>(*this); }

    // The bytes are copied into the event because the writer that holds them ends with this call.
    template <class... Values> void Receive(Engine::PeerId peer, Engine::PacketKind kind, const Values&... values) {
        const Engine::NetworkWriter packet = Engine::MakePacket(kind, values...);
        incoming.push_back({Kind::Received, peer, {packet.Bytes().begin(), packet.Bytes().end()}});
    }
    // The id travels as an int16_t, which is how SentTo reads it back.
    template <class... Values> void ReceiveMessage(Engine::PeerId peer, int16_t id, const Values&... values) {
        Receive(peer, Engine::PacketKind::Message, id, values...);
    }

    /// The messages of that number that the peer was sent.
    template <class Message> std::vector<Message> SentTo(Engine::PeerId peer, int16_t id) {
        std::vector<Message> messages;
        for (const Bytes& bytes : sent[peer]) {
            Engine::NetworkReader reader(bytes);
            // The order matters: the id is read after the kind has matched, which leaves the
            // reader at the start of the message's body.
            if (reader.ReadByte() == static_cast<uint8_t>(Engine::PacketKind::Message) && reader.ReadInt16() == id)
                messages.push_back(reader.Read<Message>());
        }
        return messages;
    }

private:
    class End final : public Engine::Transport {
    public:
        explicit End(ScriptedWire& wire) : _wire(wire) {}

        std::optional<Engine::TransportEvent> Poll() override {
            if (_wire.incoming.empty()) return std::nullopt;
            // Moved out before the pop, which destroys the element.
            Engine::TransportEvent event = std::move(_wire.incoming.front());
            _wire.incoming.pop_front();
            return event;
        }
        void Send(Engine::PeerId peer, Engine::Channel channel, std::span<const uint8_t> bytes) override {
            // Both lists grow together, so the same index in `sent` and `channels` means the same
            // packet.
            _wire.sent[peer].emplace_back(bytes.begin(), bytes.end());
            _wire.channels[peer].push_back(channel);
        }
        void Flush() override {}
        void Close(Engine::PeerId peer) override {
            _wire.closed.push_back(peer);
            // Queued behind what is still waiting, so packets that came before the close are
            // polled first.
            _wire.incoming.push_back({Kind::Closed, peer});
        }
        int RoundTripMilliseconds(Engine::PeerId peer) const override {
            const auto found = _wire.roundTrips.find(peer);
            return found == _wire.roundTrips.end() ? 0 : found->second;
        }
        std::string AddressOf(Engine::PeerId) const override { return "a script"; }
        int LocalPort() const override { return 0; }

    private:
        ScriptedWire& _wire;
    };
};
