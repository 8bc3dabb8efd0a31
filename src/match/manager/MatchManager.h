#pragma once
#include "core/GameMode.h"
#include "core/Singleton.h"
#include "core/UniqueId.h"
#include "engine/scene/Layers.h"
#include "match/MatchState.h"
#include "match/manager/CustomMatchConfig.h"
#include "match/manager/SpawnPoints.h"

class ConsumableControllerBase;
class Damageable;
class GameModeController;
class GameModeData;
class MapSceneData;
class PlayerController;
class SpectatorController;
struct MatchBotSettings;
struct MatchEndInfoMessage;
struct NetworkUserProfile;
namespace Engine {
class Collider;
}

/// The maps and modes, and the running match: on the match server, on a client, and offline, where the device plays
/// the server's part too. It is a component of the application object; `Reset` clears it between matches.
/// Wherever a team is asked for, any but A means B.
class MatchManager final : public Framework::Singleton<MatchManager> {
    ENGINE_COMPONENT(MatchManager)

public:
    using CustomMatchConfig = ::CustomMatchConfig;
    using MatchState = ::MatchState;
    using MatchSpawnPoint = ::MatchSpawnPoint;
    using Profile = std::shared_ptr<NetworkUserProfile>;
    using Players = std::vector<Ref<PlayerController>>;

    /// The id that asks `AddBot` for a bot that replaces nobody.
    static constexpr const char* FreshBotId = "00000000-0000-0000-0000-000000000000";

    /// The new state and the old. The server's countdown, the end of a match and `Reset` do not raise it.
    Event<MatchState, MatchState> MatchStateChanged;
    Event<Ref<PlayerController>> OnPlayerEntered, OnPlayerLeft;
    /// With an empty reference when the local player's object is destroyed.
    Event<Ref<PlayerController>> EventLocalPlayerSet;
    Event<> MatchFinishedLoading;
    /// On a device, once the result has been applied to the player's profile.
    Event<const MatchEndInfoMessage&> AfterMatchEnded;

    /// Numbers the profiles of a match: increment it before use.
    uint16_t MatchGlobalPlayerCounter = 0;
    /// While it is set, the countdown does not begin.
    bool HoldCountDown = false;

    // ---- State. The static ones give a sensible answer while there is no manager. ----

    static MatchState State() { return IsValid() ? Instance()->_matchState : MatchState::Lobby; }
    static void SetState(MatchState state);
    static bool MatchRunning() { return State() == MatchState::Running; }
    static bool HasMatchEnded() { return State() == MatchState::Ended; }
    static bool IsSinglePlayer() { return !IsValid() || Instance()->_isSinglePlayer; }
    static bool InfiniteUltimate() { return IsValid() && Instance()->_rules.infiniteUltimate; }
    static Ref<MapSceneData> CurrentMap() { return IsValid() ? Instance()->_currentMap : nullptr; }

    const std::string& MatchId() const { return _matchId; }
    GameMode CurrentGameMode() const { return _currentGameMode; }
    /// Null on the match server, and on a client that has lost its connection.
    const Profile& LocalProfile() const { return _localProfile; }
    void SetLocalProfile(Profile profile) { _localProfile = std::move(profile); }
    /// None without a local profile.
    Team LocalPlayerTeam() const;
    Ref<PlayerController> LocalPlayer() const { return _localPlayer; }
    void SetPlayer(Ref<PlayerController> player);
    /// Only where the bots are made: on the server and offline.
    const std::shared_ptr<MatchBotSettings>& BotSettings() const { return _botSettings; }
    Ref<SpectatorController> Spectator() const;
    Ref<GameModeController> GetObjective() const { return _objective; }
    /// A device's controller calls it as it starts.
    static void SetObjective(Ref<GameModeController> controller);
    /// On a device, from the end of a match until the next is loaded.
    const std::shared_ptr<MatchEndInfoMessage>& Result() const { return _result; }
    int PlayersPerTeam() const { return _playerPerTeam; }
    void SetPlayersPerTeam(int players) { _playerPerTeam = players; }
    /// Seconds: the whole countdown, and what is left of it.
    int CountdownDuration() const { return _countdownDuration; }
    void SetCountdownDuration(int seconds) { _countdownDuration = seconds; }
    float CountDownTimer() const { return _countDownTimer; }

    /// Marks the match as a tutorial.
    void IsTutorial() { _isTutorial = true; }
    bool InTutorial() const { return _isTutorial; }
    /// The first tutorial fixes the player's spawn point. It lasts over `Reset`.
    void EnableTutorialIntroScript(bool enable) { _isTutorialIntroScript = enable; }
    bool InTutorialIntro() const { return _isTutorialIntroScript; }
    void Reset();

    // ---- Maps and modes. What is not there gives an empty reference. ----

    const std::vector<Ref<MapSceneData>>& AllMaps() const { return _maps; }
    Ref<MapSceneData> GetMap(UniqueId id) const;
    Ref<MapSceneData> GetMap(int index) const;
    Ref<GameModeData> GetMode(GameMode mode) const;
    /// The only mode that earns trophies.
    Ref<GameModeData> RankedMode() const;
    Ref<GameModeController> GameModeTemplate() const;
    static Ref<PlayerController> PlayerTemplate() { return Instance()->_playerTemplate; }
    /// The three tutorial battles: the intro, the first real one, and that of the screen before a battle.
    const std::vector<CustomMatchConfig>& CustomMatchsConfigs() const { return _customMatchsConfigs; }

    // ---- Players. An entry may have been destroyed. ----

    /// A copy, safe to walk while dealing damage.
    static Players GetPlayersByTeam(Team team) { return GetPlayersByTeamList(team); }
    static const Players& GetPlayersByTeamList(Team team);
    /// Team A's, then team B's.
    static Players GetAllPlayers();
    static Ref<PlayerController> GetPlayerById(uint32_t objectId);
    static Ref<PlayerController> GetPlayerByPublicId(UniqueId publicId);
    void RegisterPlayer(Ref<PlayerController> player, Team team);
    void UnregisterPlayer(Ref<PlayerController> player);

    static std::vector<Profile>& GetDisconnectedPlayersDuringMatch() { return Instance()->_playersDisconnected; }
    /// Of players whose second connection is taking over from their first.
    static std::vector<Profile>& GetDuplicatedPlayersDuringMatch() { return Instance()->_playersDuplicated; }
    /// While the match runs, for their return and for the ranking.
    void KeepProfileOfLeaver(const Profile& profile);
    Profile GetDisconnectedPlayer(std::string_view privateId) const;
    void RemovePlayerFromDisconnectedList(std::string_view privateId);
    bool IsDuplicated(std::string_view privateId) const;

    // ---- What can be hit ----

    void RegisterDamageable(Ref<Damageable> damageable) { _damageables.push_back(damageable); }
    void UnregisterDamageable(Ref<Damageable> damageable) { std::erase(_damageables, damageable); }
    /// The live list: copy it before dealing damage.
    const std::vector<Ref<Damageable>>& Damageables() const { return _damageables; }
    static Ref<Damageable> GetDamageableById(uint32_t objectId);
    /// One collider of each damageable on those layers.
    std::vector<Ref<Engine::Collider>> GetTargetColliders(LayerMask layerMask) const;
    /// On the server: moves the player's enemies back to where the player saw them. Undo it with the other.
    static Players LatencyCompensate(PlayerController& player);
    static void LatencyDescompensate(const Players& enemies);

    // ---- Spawn points ----

    /// These take a free point.
    static Ref<Engine::SceneObject> SpawnPointTeamA();
    static Ref<Engine::SceneObject> SpawnPointTeamB();
    static Ref<Engine::SceneObject> TakeSpawnPoint(Team team) {
        return team == Team::A ? SpawnPointTeamA() : SpawnPointTeamB();
    }
    static Ref<Engine::SceneObject> GetFarthestSpawnForTeam(Team team);
    const std::vector<MatchSpawnPoint>& SpawnPointsTeamA() { return _spawnPoints.Of(Team::A); }
    const std::vector<MatchSpawnPoint>& SpawnPointsTeamB() { return _spawnPoints.Of(Team::B); }

    // ---- The course of a match ----

    /// These give false when the map could not be loaded.
    RoutineOf<bool> LoadMatchServer(Ref<MapSceneData> map, GameMode gameMode,
                                    std::shared_ptr<MatchBotSettings> botSettings);
    RoutineOf<bool> LoadMatchClient(Profile profile, Ref<MapSceneData> map, std::string matchId, GameMode gameMode,
                                    std::shared_ptr<MatchBotSettings> botSettings, bool isSinglePlayer,
                                    std::optional<CustomMatchConfig> customMatchConfig);
    /// In seconds, for every match that this server runs, in place of each mode's own.
    void SetServerMatchTime(std::optional<int> seconds) { _serverMatchTime = seconds; }
    /// Finds the spawn points and, for the server or offline, makes the mode's controller.
    Routine GatherSceneElements(bool isServer);
    /// A human's. It takes the place of a bot where the team is full.
    Ref<PlayerController> SpawnPlayer(const Profile& profile);
    /// Fills the teams with bots, and counts down.
    void StartMatch();
    /// A client has been given its player, `time` seconds before the end of any countdown.
    void JoinedRunningMatch(MatchState state, float time);
    /// Sets the rating changes and tells the game server. Both lists are best first.
    void ApplyAndSubmitMatchResult(const std::vector<Profile>& victoriousPlayers,
                                   const std::vector<Profile>& defeatedPlayers, bool tie);

    // ---- Bots ----

    /// `id` is `FreshBotId`, or the private id of the player to stand in for. Team None means the smaller team.
    Ref<PlayerController> AddBot(Team team, std::string_view id = FreshBotId);
    Ref<PlayerController> AddBot(Team team, const Engine::SceneObject& spawnTransform,
                                 std::string_view id = FreshBotId);
    /// The one that stands in for that player; false when there is none.
    bool RemoveBot(std::string_view privateId);
    /// For team None, of either team.
    void RemoveBot(Team team);
    /// From the larger team.
    void RemoveBot();
    void FillMatchWithBots();
    void AddBotDebug() { AddBot(Team::None); }

    void OnCreated() override { SetInstance(this); }
    void OnStarted() override;
    void OnFrame() override;

private:
    Players& TeamList(Team team) { return team == Team::A ? _playersTeamA : _playersTeamB; }
    int TeamSize(Team team) { return static_cast<int>(TeamList(team).size()); }
    bool IsLeftFree(const MatchSpawnPoint& point, Team team);
    void OnConsumableActivated(Ref<ConsumableControllerBase> consumable);
    void OnConsumableDeactivated(Ref<ConsumableControllerBase> consumable);

    // MatchManagerLifecycle.cpp
    void CreateObjective();
    void ApplyCustomMatch(const CustomMatchConfig& preset);
    Routine MatchCountDown();
    void SetMatchStart();
    void MatchEndedServer();

    // MatchManagerResult.cpp
    void OnMatchEnded(MatchEndInfoMessage& message);

    // MatchManagerBots.cpp
    Profile CreateBotProfile(Team team, std::string_view id);
    bool DestroyFirstBot(const Players& players, std::optional<std::string_view> privateId);

    Ref<PlayerController> _playerTemplate;
    Ref<Engine::SceneObject> _inGameChatManagerTemplate;
    std::vector<Ref<GameModeData>> _gameModes;
    std::vector<Ref<MapSceneData>> _maps;
    int _playerPerTeam = 4;
    std::vector<CustomMatchConfig> _customMatchsConfigs;
    /// A spawn point stays taken while a living team-mate is nearer than this.
    float _leftSpawnThreshold = 1.4f;

    SpawnPoints _spawnPoints;
    int _spawnIndex = 0;
    Players _playersTeamA, _playersTeamB;
    std::vector<Profile> _playersDisconnected, _playersDuplicated;
    std::vector<Ref<Damageable>> _damageables;
    Ref<GameModeController> _objective;
    Profile _localProfile;
    Ref<PlayerController> _localPlayer;
    std::string _matchId;
    Ref<MapSceneData> _currentMap;
    GameMode _currentGameMode{};
    std::shared_ptr<MatchBotSettings> _botSettings;
    std::shared_ptr<MatchEndInfoMessage> _result;
    MatchState _matchState = MatchState::Lobby;
    bool _isSinglePlayer = true, _isTutorial = false, _isTutorialIntroScript = false;
    /// The preset of an offline match; else the defaults.
    CustomMatchConfig _rules;
    std::optional<int> _serverMatchTime;
    int _countdownDuration = 5;
    float _countDownTimer = 0;
    RoutineHandle _countdown;
};
