// Feeds arbitrary packets to a server and to a client. Each record of the input is a byte that picks the receiver and
// the event, a length byte, and that many bytes.
#include "base/Log.h"
#include "engine/assets/Resources.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "engine/scene/FrameLoop.h"

#include <array>
#include <deque>

using namespace Engine;

namespace {

class ScriptedTransport final : public Transport {
public:
    explicit ScriptedTransport(std::deque<TransportEvent>& events) : _events(events) {}

    std::optional<TransportEvent> Poll() override {
        if (_events.empty()) return std::nullopt;
        TransportEvent event = std::move(_events.front());
        _events.pop_front();
        return event;
    }
    void Send(PeerId, Channel, std::span<const uint8_t>) override {}
    void Flush() override {}
    void Close(PeerId peer) override { _events.push_back({TransportEvent::Kind::Closed, peer}); }
    int RoundTripMilliseconds(PeerId) const override { return 0; }
    std::string AddressOf(PeerId) const override { return "the fuzzer"; }
    int LocalPort() const override { return 0; }

private:
    std::deque<TransportEvent>& _events;
};

/// Both roles stay up from one input to the next: making them, and the world they live in, again for each input would
/// be too slow. Each input meets two new peers of the server and a client started afresh.
struct Roles {
    Roles() {
        NetworkServer& server = NetworkServer::Main();
        server.Start(std::make_unique<ScriptedTransport>(toServer));
        server.Handle<std::string>(1, [](const ConnectionPtr& sender, const std::string&) { sender->Close(); });
        server.PlayerRequested.Add([&server](const ConnectionPtr& sender) {
            if (!sender->Player())
                server.SpawnPlayer(Instantiate(Resources::Load<SceneObject>("dev/replication/drone")), sender);
        });
        NetworkClient::Main().Handle<std::string>(1, [](const std::string&) { NetworkClient::Main().Stop(); });
    }

    /// Gives the server's two peers for this input.
    std::array<PeerId, 2> Begin() {
        const std::array<PeerId, 2> peers{nextPeer, nextPeer + 1};
        nextPeer += 2;
        for (const PeerId peer : peers) toServer.push_back({TransportEvent::Kind::Opened, peer});
        NetworkClient::Main().Start(std::make_unique<ScriptedTransport>(toClient));
        toClient = {{TransportEvent::Kind::Opened, 0}};
        return peers;
    }

    void End(const std::array<PeerId, 2>& peers) {
        FrameLoop::Step(0.1);
        for (const PeerId peer : peers) toServer.push_back({TransportEvent::Kind::Closed, peer});
        NetworkClient::Main().Stop();
        FrameLoop::Step(0.1);
        toServer.clear();
        toClient.clear();
    }

    std::deque<TransportEvent> toServer, toClient;
    PeerId nextPeer = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr uint8_t ForClient = 1, FromSecondPeer = 2, ThenFrame = 4, Closing = 0xF0;
    static const Log::Listener noFaults([](Log::Level level, std::string_view) {
        if (level == Log::Level::Fault) std::abort();
    });
    Log::SetConsoleLevel(Log::Level::Fault);

    static Roles& roles = *new Roles;
    const std::array<PeerId, 2> peers = roles.Begin();
    for (NetworkReader input({data, size}); input.Remaining() >= 2;) {
        const uint8_t choice = input.ReadByte();
        const size_t length = input.ReadByte();
        const auto bytes = input.ReadBytes(std::min(length, input.Remaining()));
        const bool forClient = choice & ForClient;
        (forClient ? roles.toClient : roles.toServer)
            .push_back({choice >= Closing ? TransportEvent::Kind::Closed : TransportEvent::Kind::Received,
                        forClient ? 0 : peers[choice & FromSecondPeer ? 1 : 0],
                        {bytes.begin(), bytes.end()}});
        if (choice & ThenFrame) FrameLoop::Step(0.1);
    }
    roles.End(peers);
    return 0;
}
