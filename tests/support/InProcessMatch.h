#pragma once
#include "app/App.h"
#include "core/Constants.h"
#include "data/MapSceneData.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scenes.h"
#include "match/manager/MatchManager.h"
#include "match/network/MultiplayerManager.h"
#include "server/api/MetagameHandlerClient.h"
#include "support/ScriptedWire.h"

// A match in the test's own process, with no back end and no socket. The fuzz targets use it too.

/// Steps until the condition holds, for a minute of game time at most.
inline bool StepMatchUntil(const std::function<bool()>& condition) {
    for (int frame = 0; frame < 3000 && !condition(); ++frame) Engine::FrameLoop::Step(0.02);
    return condition();
}

/// Makes the application object, signed in with the built-in profile.
inline bool StartWithoutBackend() {
    Engine::Scenes::LoadNow("Sandbox");
    return StepMatchUntil([] { return App::PrivateUser() != nullptr; });
}

/// The server role on a scripted wire, or on the real transport that it is given. It stands in for the game server's
/// answers.
class ScriptedMatchServer {
public:
    using Answer = HandlerResponses::UserMatchProfileResponse;

    ScriptedWire wire;

    explicit ScriptedMatchServer(GameMode mode, std::unique_ptr<Engine::Transport> transport = nullptr) : _mode(mode) {
        MultiplayerManager& network = *MultiplayerManager::Instance();
        network.SetStartRule({.minPlayersToStart = 2, .minTimeWaitForPlayers = 0, .maxTimeWaitForPlayers = 5});
        network.StartServer(transport ? std::move(transport) : wire.MakeTransport());
        _onConnected = network.Server().Connected.Add(
            [this](const Engine::ConnectionPtr& connection) { _connections[connection->Id()] = connection; });
    }
    ~ScriptedMatchServer() {
        Engine::NetworkServer::Main().Connected.Remove(_onConnected);
        Engine::NetworkServer::Main().Stop();
    }

    static UniqueId PublicIdOf(const std::string& name) { return UniqueId::GenerateName(UniqueId::NamespaceOID, name); }

    std::shared_ptr<Answer> AnswerFor(const std::string& name, std::string team) const {
        const auto answer = std::make_shared<Answer>();
        answer->playerPrivateId = UniqueId::GenerateName(PublicIdOf(name), "private");
        answer->playerProfile = App::MetagameClient()->GetOfflinePublicProfile();
        answer->playerProfile->player->publicId = PublicIdOf(name);
        answer->playerProfile->player->name = name;
        answer->roomInfo = {MatchManager::Instance()->GetMap(0)->GetUniqueId(), _mode, std::move(team)};
        return answer;
    }

    void Open(Engine::PeerId peer) {
        wire.incoming.push_back({ScriptedWire::Kind::Opened, peer});
        StepMatchUntil([&] { return _connections.contains(peer); });
    }

    /// The admission runs on from here, as frames are stepped.
    void BeginAdmission(Engine::PeerId peer, const std::shared_ptr<Answer>& answer) {
        Open(peer);
        Admit(peer, answer);
    }
    /// The same for a connection that is open already, as one on a real transport is once it has been reported.
    void Admit(Engine::PeerId peer, const std::shared_ptr<Answer>& answer) {
        MultiplayerManager& network = *MultiplayerManager::Instance();
        network.StartRoutine(network.Admit(_connections.at(peer), answer->playerProfile->player->publicId, answer));
    }

    /// From the connection to the spawn of the player's object; empty when it does not come to that.
    Ref<Engine::NetworkIdentity> Join(Engine::PeerId peer, const std::string& name, const std::string& team) {
        BeginAdmission(peer, AnswerFor(name, team));
        const Engine::ConnectionPtr connection = _connections.at(peer);
        StepMatchUntil([&] { return !wire.sent[peer].empty() || !connection->IsOpen(); });
        wire.Receive(peer, Engine::PacketKind::Ready);
        wire.Receive(peer, Engine::PacketKind::RequestPlayer);
        StepMatchUntil([&] { return connection->Player() || !connection->IsOpen(); });
        return connection->Player();
    }

    /// The connections reported so far, by peer.
    const std::map<Engine::PeerId, Engine::ConnectionPtr>& Connections() const { return _connections; }

private:
    GameMode _mode;
    std::map<Engine::PeerId, Engine::ConnectionPtr> _connections;
    Subscription _onConnected;
};

/// What a real server sends a player who joins: the admission reply, then the objects and the state. Recorded once,
/// from the server role in a world of its own; empty when that failed.
inline const std::vector<ScriptedWire::Bytes>& Welcome() {
    static const std::vector<ScriptedWire::Bytes> packets = [] {
        std::vector<ScriptedWire::Bytes> sent;
        if (!StartWithoutBackend()) return sent;
        {
            ScriptedMatchServer server(GameMode::CaptureTheFlag);
            server.Join(1, "Bystander", "B");
            server.Join(0, "Fuzzer", "A");
            StepMatchUntil(MatchManager::MatchRunning);
            sent = server.wire.sent.at(0);
        }
        Engine::World::Reset();
        return sent;
    }();
    return packets;
}

/// The client role in a running match on a scripted wire, as peer 0, started afresh as a new process would be.
inline bool JoinAsClient(ScriptedWire& wire) {
    const std::vector<ScriptedWire::Bytes>& welcome = Welcome();
    if (welcome.empty()) return false;
    if (App::IsValid()) Engine::World::Reset();
    if (!StartWithoutBackend()) return false;
    wire = {};
    MultiplayerManager::Instance()->StartClient(wire.MakeTransport());
    wire.incoming = {{ScriptedWire::Kind::Opened, 0}, {ScriptedWire::Kind::Received, 0, welcome.front()}};
    // Its request for admission, then those for the objects and for its player.
    if (!StepMatchUntil([&] { return wire.sent[0].size() >= 3; })) return false;
    for (const ScriptedWire::Bytes& packet : std::span(welcome).subspan(1))
        wire.incoming.push_back({ScriptedWire::Kind::Received, 0, packet});
    Engine::FrameLoop::Step(0.02);
    return true;
}
