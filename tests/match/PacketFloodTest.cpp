#include "base/Log.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/Transport.h"
#include "support/EngineTest.h"
#include "support/InProcessMatch.h"

#include <gtest/gtest.h>

// A match server on a real socket, flooded with garbage by peers that keep reconnecting from one address and never
// join: its log grows with neither the connections nor the packets.

using namespace Engine;

namespace {

/// Peers that connect at once from one local address and send the server what it cannot read.
class Flooders {
public:
    Flooders(int count, int port, const std::string& from) {
        for (int index = 0; index < count; ++index) _links.push_back(Transport::Connect("127.0.0.1", port, from));
    }

    void Poll() {
        for (auto& link : _links)
            while (std::optional<TransportEvent> event = link->Poll())
                if (event->kind == TransportEvent::Kind::Opened) _peers.push_back(event->peer);
    }
    bool AllOpen() const { return _peers.size() == _links.size(); }

    /// Each sends that many packets and closes.
    void SendGarbageAndClose(int packets) {
        const std::vector<uint8_t> garbage{0xEE, 0x01, 0x02};
        for (size_t index = 0; index < _links.size(); ++index) {
            for (int packet = 0; packet < packets; ++packet)
                _links[index]->Send(_peers[index], Channel::Reliable, garbage);
            _links[index]->Close(_peers[index]);
            _links[index]->Flush();
        }
    }

private:
    std::vector<std::unique_ptr<Transport>> _links;
    std::vector<PeerId> _peers;
};

} // namespace

TEST(PacketFlood, ReconnectingFromOneAddressDoesNotRenewItsBudgetOfLines) {
    ASSERT_TRUE(StartWithoutBackend());
    std::optional<ScriptedMatchServer> server;
    server.emplace(GameMode::Conquest, Transport::Listen("127.0.0.1", 0, 16));
    const int port = MultiplayerManager::Instance()->Port();
    int closed = 0;
    const auto onClosed = NetworkServer::Main().Disconnected.Add([&](const ConnectionPtr&) { ++closed; });
    int warnings = 0, aboutFlooders = 0;
    const Log::Listener listener([&](Log::Level level, std::string_view line) {
        warnings += level == Log::Level::Warning;
        aboutFlooders += line.find("127.0.0.1") != std::string_view::npos;
    });

    const auto Flood = [&](int rounds, int peers, int packets, const std::string& from) {
        for (int round = 0; round < rounds; ++round) {
            Flooders flooders(peers, port, from);
            if (!StepUntilReal([&] { return StepFrames(), flooders.Poll(), flooders.AllOpen(); }, 10)) return false;
            const int before = closed;
            flooders.SendGarbageAndClose(packets);
            if (!StepUntilReal([&] { return StepFrames(), flooders.Poll(), closed == before + peers; }, 10))
                return false;
        }
        return true;
    };
    constexpr int Rounds = 10, Peers = 3, Packets = 10;
    ASSERT_TRUE(Flood(Rounds, Peers, Packets, "127.0.0.1"));
    EXPECT_EQ(aboutFlooders, PacketGuard::MaxLines);
    EXPECT_EQ(TimesLogged("Dropped a packet from 127.0.0.1"), PacketGuard::MaxLines);
    EXPECT_EQ(warnings, PacketGuard::MaxLines);

    // Another address has a budget of its own.
    ASSERT_TRUE(Flood(1, 1, 2, "127.0.0.2"));
    EXPECT_EQ(TimesLogged("Dropped a packet from 127.0.0.2"), 2);
    EXPECT_EQ(TimesLogged("Remove Connection 127.0.0.2"), 1);

    NetworkServer::Main().Disconnected.Remove(onClosed);
    server.reset();
    // Each connection's end is counted with its packets.
    const int leftOut = Rounds * Peers * (Packets + 1) - PacketGuard::MaxLines;
    EXPECT_TRUE(WasLogged(fmt::format("Left {} more lines about 127.0.0.1 out of the log", leftOut)));
    EXPECT_FALSE(WasLogged("more lines about 127.0.0.2"));
}
