#pragma once
#include "base/OrderedMap.h"
#include "core/Team.h"
#include "engine/net/NetworkManager.h"
#include "match/network/MatchMessages.h"

class MapSceneData;
class MatchManager;
class MatchmakingComm;
class NameDatabase;
class PlayerController;
struct NetworkUserProfile;
namespace HandlerResponses {
struct UserMatchProfileResponse;
}

/// Both ends of a match's connection. As the match server it admits players, starts the match when enough have come
/// and restarts after it; as a client it asks to be admitted, loads the match and reconnects. It is a component of
/// the application object, and a process plays one role.
class MultiplayerManager final : public Engine::NetworkManager {
    ENGINE_COMPONENT(MultiplayerManager)

public:
    using ServerStateMesssage = ::ServerStateMesssage;
    using ChangeLoadOutMessage = ::ChangeLoadOutMessage;
    using PreparePowerUpMessage = ::PreparePowerUpMessage;

    /// When a match starts without being full. The times are in seconds since the first player was spawned.
    struct StartRule {
        int minPlayersToStart = 2;
        float minTimeWaitForPlayers = 5, maxTimeWaitForPlayers = 15;

        bool IsMet(int players, int maxPlayers, float waited) const;
    };

    // The codes of the admission reply.
    static constexpr int16_t ErrorNone = 0;
    static constexpr int16_t ErrorInvalidToken = 1;
    /// The request names a match that this server no longer runs.
    static constexpr int16_t ErrorMatchEndedOffline = 2;
    static constexpr int16_t ErrorServerRestarting = 3;

    /// Empty while there is none.
    static Ref<MultiplayerManager> Instance() { return _instance; }

    /// With an input's tick, it seeds the random numbers that server and client both draw. 0 without a manager.
    static int32_t RandomBaseSeed() { return _instance ? _instance->_randomBaseSeed : 0; }
    /// A name for a bot, or to suggest to a player, other than those taken while any other is left.
    std::string GenerateName(const std::vector<std::string>& taken = {}) const;
    /// The players with a connection on the server; on a client, all but the bots that replace nobody.
    int PlayerCount() const;
    /// A client calls these as the copies of players come and go.
    void RegisterPlayer(Ref<PlayerController> player, Team team);
    void UnregisterPlayer(Ref<PlayerController> player);

    // ---- The server ----

    /// Quits the program when the port cannot be bound.
    void StartDedicatedServer();
    using NetworkManager::StartServer;
    /// For development: with a random seed.
    bool StartServer(Ref<MapSceneData> serverMap);
    /// Lets in a player whom the game server has vouched for, loading the match for the first; or closes the
    /// connection.
    Routine Admit(Engine::ConnectionPtr connection, UniqueId publicId,
                  std::shared_ptr<HandlerResponses::UserMatchProfileResponse> answer);
    /// After three seconds, in which clients get the result.
    void RestartServer();
    void SetStartRule(const StartRule& rule) { _startRule = rule; }
    /// Where players reach this server, when that is not where it listens: a relay, or a router's forwarded port.
    /// The back end is told at every start, and sends players there.
    void SetAdvertisedAddress(std::string host, int port) {
        _advertisedHost = std::move(host);
        _advertisedPort = port;
    }
    GameMode ServerGameMode() const { return _serverGameMode; }
    /// The team with fewer players; else the one that the trophies make the better match.
    Team SelectTeamBalanced(int trophies) const;

    // ---- The client. Set the address, port and ticket, then `StartClient`. ----

    /// The seat's ticket from the search's answer, which every admission and readmission to that match shows.
    void SetTicket(std::string ticket) { _ticket = std::move(ticket); }

    /// Whenever the connection closes, or cannot be made.
    Event<> OnConnectionError;
    /// A running match was lost, or the player's object did not arrive.
    Event<> OnLostConnection;
    Event<> OnClientConnectedSuccess;

    /// The server has admitted the player.
    bool Initialized() const { return _localProfile != nullptr; }
    /// Round trips, in milliseconds: the present one, and those since the match was loaded.
    int GetLatency() const { return Client().RoundTripMilliseconds(); }
    int MinPing() const { return _ping.min; }
    int MaxPing() const { return _ping.max; }
    int MeanPing() const { return _ping.count > 0 ? static_cast<int>(_ping.sum / _ping.count) : 0; }
    void EndMatchAndBackToMenu();
    void DisconnectClient() { Client().Disconnect(); }
    void CancelConnection();

    void OnCreated() override;
    void OnFrame() override;
    void OnPaused(bool paused) override;

private:
    using ConnectionPtr = Engine::ConnectionPtr;
    using Profile = std::shared_ptr<NetworkUserProfile>;
    using AdmissionAnswer = HandlerResponses::UserMatchProfileResponse;

    struct PingStatistics {
        int min = 1000, max = 0;
        int64_t sum = 0, count = 0;

        void Add(int roundTrip);
    };

    // MultiplayerManagerServer.cpp
    void OnServerRoleStarted() override;
    void HandlePlayerMessages();
    void LoadingFinished();
    void UpdateServer();
    void StartMatch();
    Routine RestartServerRoutine();
    template <class Message> void HandleFromPlayer(Engine::MessageId id,
                                                   void (*handler)(PlayerController&, const Message&));
    void OnClientCancel(const ConnectionPtr& sender, const Engine::EmptyMessage&);
    static void OnChangeLoadOut(PlayerController& player, const ChangeLoadOutMessage& message);
    static void OnSpawnNow(PlayerController& player, const ChangeLoadOutMessage& message);

    // MultiplayerManagerAdmission.cpp
    void OnServerReceiveConnection(const ConnectionPtr& sender, const NetworkClientConnectMessage& request);
    Routine ValidatePlayer(ConnectionPtr connection, NetworkClientConnectMessage request);
    bool RefuseIfOver(const ConnectionPtr& connection, const std::string& matchId);
    RoutineOf<std::shared_ptr<AdmissionAnswer>> AskGameServer(ConnectionPtr connection, UniqueId publicId,
                                                              std::string ticket);
    void OnConnectionOpened(const ConnectionPtr& connection) override;
    /// Closes the connection unless it has asked to be admitted by then.
    void ExpectAskingBy(const ConnectionPtr& connection, float seconds);
    void CloseSilentConnections();
    Profile ChooseProfile(const std::string& publicId, const AdmissionAnswer& answer);
    ConnectionPtr GetDuplicatedPlayer(const std::string& publicId) const;
    Profile TakeOverProfile(const std::string& publicId, const std::string& privateId);
    Profile CreateProfile(const std::string& publicId, const AdmissionAnswer& answer, Team team);
    Routine OpenMatch(Profile opener, std::shared_ptr<AdmissionAnswer> answer);
    void SendAdmission(Engine::NetworkConnection& connection, const NetworkUserProfile& profile, UniqueId roomMap);
    void OnPlayerRequested(const ConnectionPtr& connection) override;
    void OnConnectionClosed(const ConnectionPtr& connection) override { DisconnectPlayer(connection); }
    void DisconnectPlayer(ConnectionPtr connection);
    void ReplaceWithBot(const NetworkUserProfile& leaver);

    // MultiplayerManagerClient.cpp
    void OnClientRoleStarted() override;
    void OnConnectedToServer() override;
    void OnConnectSuccesfull(const NetworkResponseMessage<NetworkUserProfile>& reply);
    Routine LoadAndStartClient(Profile profile, Ref<MapSceneData> map, GameMode gameMode);
    Routine StartReconnectDettection();
    void CancelReconnectDetection();
    Ref<PlayerController> FindClientPlayer(uint32_t objectId) const;
    void OnDisconnectedFromServer() override;
    void OnMatchLost();
    Routine TryReconnect();
    void LeaveForMenu();
    Routine LoadMenuWhenIdle();
    Routine EndMatchAndBackToMenuRoutine();
    Routine DisconnectMetagameAndGoToMenu();

    static inline Ref<MultiplayerManager> _instance;

    StartRule _startRule;
    /// A free camera, for a server that draws.
    Ref<Engine::SceneObject> _flyingCamera;
    Ref<NameDatabase> _nameDatabase;
    Ref<MatchmakingComm> _matchmaking;
    Ref<MatchManager> _matchManager;
    int32_t _randomBaseSeed = 0;
    std::string _advertisedHost;
    int _advertisedPort = 0;
    std::string _matchId;

    // The server's
    OrderedMap<ConnectionPtr, Profile> _clientsProfile;
    OrderedMap<ConnectionPtr, Ref<PlayerController>> _networkPlayers;
    /// The connections whose admission waits for the game server.
    std::vector<ConnectionPtr> _matchQueue;
    /// Those that have yet to ask for admission, or to leave after a refusal, and when they are closed.
    std::vector<std::pair<ConnectionPtr, float>> _silent;
    float _waitingPlayersTimer = 0;
    Ref<MapSceneData> _serverMap;
    GameMode _serverGameMode{};
    bool _serverLoadingMap = false;
    bool _restarting = false;

    // The client's
    std::vector<Ref<PlayerController>> _clientNetworkPlayer;
    Profile _localProfile;
    std::string _ticket;
    PingStatistics _ping;
    bool _connecting = false;
    double _pauseTime = 0;
    RoutineHandle _loading, _reconnectDetection, _reconnecting;
};
