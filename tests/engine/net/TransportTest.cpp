#include "engine/net/Transport.h"

#include <arpa/inet.h>
#include <chrono>
#include <functional>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace Engine;
using Kind = TransportEvent::Kind;

namespace {

/// Polls until nothing is left, as a program does once a frame.
std::vector<TransportEvent> Round(Transport& transport) {
    std::vector<TransportEvent> events;
    while (auto event = transport.Poll()) events.push_back(std::move(*event));
    return events;
}

struct Sides {
    std::vector<TransportEvent> server, client;
};

/// Rounds on both sides, one a millisecond, until `enough` holds of what they gave.
Sides RoundsUntil(Transport& server, Transport& client, const std::function<bool(const Sides&)>& enough) {
    Sides sides;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!enough(sides) && std::chrono::steady_clock::now() < deadline) {
        for (TransportEvent& event : Round(server)) sides.server.push_back(std::move(event));
        for (TransportEvent& event : Round(client)) sides.client.push_back(std::move(event));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return sides;
}

std::vector<uint8_t> PayloadsOf(const std::vector<TransportEvent>& events) {
    std::vector<uint8_t> payloads;
    for (const TransportEvent& event : events)
        if (event.kind == Kind::Received) payloads.insert(payloads.end(), event.bytes.begin(), event.bytes.end());
    return payloads;
}

/// A server and a client on loopback, with what each side gave until both had heard from the other.
struct Link {
    std::unique_ptr<Transport> server, client;
    Sides start;
};

Link Connected() {
    Link link;
    link.server = Transport::Listen("127.0.0.1", 0, 2);
    if (!link.server) return link;
    link.client = Transport::Connect("127.0.0.1", link.server->LocalPort());
    link.start = RoundsUntil(*link.server, *link.client,
                             [](const Sides& sides) { return !sides.server.empty() && !sides.client.empty(); });
    return link;
}

} // namespace

// A round reads the socket once and then hands out what that read, so a round that found nothing must not keep the
// next from reading.
TEST(Transport, EveryRoundOfPollsHandsOutAllThatHasArrivedInOrder) {
    const auto server = Transport::Listen("127.0.0.1", 0, 2);
    ASSERT_TRUE(server);
    const auto client = Transport::Connect("127.0.0.1", server->LocalPort());
    const auto opened = [](const std::vector<TransportEvent>& events) {
        return !events.empty() && events.front().kind == Kind::Opened;
    };
    const Sides start =
        RoundsUntil(*server, *client, [&](const Sides& sides) { return opened(sides.server) && opened(sides.client); });
    ASSERT_TRUE(opened(start.server) && opened(start.client));
    const PeerId peer = start.server.front().peer;

    for (const std::vector<uint8_t>& burst : {std::vector<uint8_t>{1, 2, 3, 4, 5}, {6, 7}}) {
        for (const uint8_t value : burst)
            client->Send(start.client.front().peer, Channel::Reliable, std::span(&value, 1));
        client->Flush();
        const Sides sides = RoundsUntil(
            *server, *client, [&](const Sides& sides) { return PayloadsOf(sides.server).size() >= burst.size(); });
        EXPECT_EQ(PayloadsOf(sides.server), burst);
    }

    const uint8_t answer = 9;
    server->Send(peer, Channel::Reliable, std::span(&answer, 1));
    server->Flush();
    const Sides answered =
        RoundsUntil(*server, *client, [](const Sides& sides) { return !PayloadsOf(sides.client).empty(); });
    EXPECT_EQ(PayloadsOf(answered.client), std::vector<uint8_t>{answer});
}

// Datagrams that are no peer's, more than the library reads at a call and one too large for it, come before a peer's
// packet: the round that follows reads through them all and hands the packet out.
TEST(Transport, ARoundReadsThroughAFloodOfStrangersDatagrams) {
    const Link link = Connected();
    ASSERT_FALSE(link.start.server.empty() || link.start.client.empty());

    const int stranger = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(link.server->LocalPort()))};
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    const std::vector<char> huge(65'000, 'x'), junk(16, 'j');
    for (int count = 0; count < 300; ++count) {
        const std::vector<char>& datagram = count % 100 == 0 ? huge : junk;
        sendto(stranger, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    close(stranger);
    const uint8_t value = 42;
    link.client->Send(link.start.client.front().peer, Channel::Reliable, std::span(&value, 1));
    link.client->Flush();
    // Loopback delivers at once; this only lets the client's send reach the socket.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(PayloadsOf(Round(*link.server)), std::vector<uint8_t>{value});
}

// Polling into one event keeps its room for bytes, but never what the packet before left in it.
TEST(Transport, PollingIntoOneEventGivesEachPacketOnlyItsOwnBytes) {
    const Link link = Connected();
    ASSERT_FALSE(link.start.server.empty() || link.start.client.empty());
    const auto& server = link.server;
    const auto& client = link.client;
    const Sides& start = link.start;

    const std::vector<std::vector<uint8_t>> sent{{1, 2, 3, 4, 5, 6}, {7, 8}, {}, {9}};
    for (const std::vector<uint8_t>& packet : sent) client->Send(start.client.front().peer, Channel::Reliable, packet);
    client->Close(start.client.front().peer);
    client->Flush();

    TransportEvent event;
    std::vector<std::vector<uint8_t>> received;
    bool closed = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!closed && std::chrono::steady_clock::now() < deadline) {
        while (server->PollInto(event)) {
            if (event.kind == Kind::Received) received.push_back(event.bytes);
            if (event.kind == Kind::Closed) {
                closed = true;
                EXPECT_TRUE(event.bytes.empty());
                EXPECT_FALSE(event.timedOut);
            }
        }
        Round(*client);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(closed);
    EXPECT_EQ(received, sent);
    EXPECT_FALSE(server->PollInto(event));
    EXPECT_EQ(event.kind, Kind::Closed);
}

// The library reports a peer that stops answering as a closing with code 0; one that closes on purpose sends another.
TEST(Transport, APeerThatGoesSilentIsToldFromOneThatCloses) {
    const Link link = Connected();
    ASSERT_FALSE(link.start.server.empty() || link.start.client.empty());
    const auto& server = link.server;
    const Sides& start = link.start;

    // From now on the client is never polled again, so it acknowledges nothing.
    std::optional<TransportEvent> closed;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!closed && std::chrono::steady_clock::now() < deadline) {
        for (TransportEvent& event : Round(*server))
            if (event.kind == Kind::Closed) closed = std::move(event);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->peer, start.server.front().peer);
    EXPECT_TRUE(closed->timedOut);
}
