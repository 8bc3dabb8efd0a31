/*
 * Takes a match from loading its arena to the end of play. Both load routines set the match's
 * fields, wait for the arena and then run `GatherSceneElements`, which creates the mode's
 * controller on the server and offline. Offline, `LoadMatchClient` goes on to spawn the player and
 * call `StartMatch`; an online client learns the state through `JoinedRunningMatch`. `StartMatch`
 * fills the teams and leads, with or without a countdown, to `SetMatchStart`, which needs the
 * controller to exist.
 */
#include "match/manager/MatchManager.h"

#include "app/App.h"
#include "data/MapSceneData.h"
#include "engine/net/NetworkServer.h"
#include "engine/render/Rendering.h"
#include "engine/scene/Time.h"
#include "match/MatchEvents.h"
#include "match/MatchHud.h"
#include "match/manager/MatchEndInfoMessage.h"
#include "match/modes/GameModeController.h"
#include "player/controller/PlayerController.h"
#include "player/view/SpectatorController.h"

// From loading a map to the start of play.

using namespace Engine;

namespace {

RoutineOf<bool> LoadArena(Ref<MapSceneData> map, GameMode mode) {
    const auto load = App::LoadArena(map, mode);
    co_await load;
    co_return load->Valid() && load->Result();
}

} // namespace

// The fields are set before the first wait, so code that runs during the load already sees the new
// map and mode. They keep these values if the load fails.
RoutineOf<bool> MatchManager::LoadMatchServer(Ref<MapSceneData> map, GameMode gameMode,
                                              std::shared_ptr<MatchBotSettings> botSettings) {
    _currentMap = map;
    _botSettings = std::move(botSettings);
    _currentGameMode = gameMode;
    _isSinglePlayer = false;
    _matchId = UniqueId::Generate().ToString();
    if (!co_await LoadArena(map, gameMode)) co_return false;

    Rendering::SetQualityLevel(0);
    co_await GatherSceneElements(true);
    NetworkServer::Main().Spawn(Instantiate(_inGameChatManagerTemplate));
    co_return true;
}

// The arguments are taken by value because the coroutine is suspended over many frames, when a
// caller's references could be gone.
RoutineOf<bool> MatchManager::LoadMatchClient(Profile profile, Ref<MapSceneData> map, std::string matchId,
                                              GameMode gameMode, std::shared_ptr<MatchBotSettings> botSettings,
                                              bool isSinglePlayer, std::optional<CustomMatchConfig> customMatchConfig) {
    Reset();
    _result = nullptr;
    _currentMap = map;
    _localProfile = profile;
    _isSinglePlayer = isSinglePlayer;
    _matchId = matchId;
    if (isSinglePlayer) _botSettings = std::move(botSettings);
    _currentGameMode = gameMode;
    if (!co_await LoadArena(map, gameMode)) co_return false;
    co_await GatherSceneElements(false);

    // Whatever happened to the field during the waits above, from here on it is this profile
    // again.
    _localProfile = profile;
    // It has to come after the controller is made, whose time and score rate it changes, and
    // before `StartMatch`, which reads the rules on bots and countdown.
    if (customMatchConfig) ApplyCustomMatch(*customMatchConfig);
    Spectator()->Reset();
    if (!_rules.skipCountDown) MatchHud::ShowPrematch();
    if (isSinglePlayer) {
        SpawnPlayer(profile);
        StartMatch();
    }
    Analytics::MatchStart(matchId, map->GetUniqueId(), profile.get());
    co_return true;
}

void MatchManager::ApplyCustomMatch(const CustomMatchConfig& preset) {
    _rules = preset;
    if (preset.extraRulesTemplate) Instantiate(preset.extraRulesTemplate);
    // Without a controller the rules are stored all the same, but no time or score rate is passed
    // on.
    if (!_objective) return;
    _objective->OverrideMatchTime(preset.matchTime);
    _objective->ApplyScoreFillRate(preset.scoreFillRate);
}

// Looks for the spawn points once a frame until they are there. The event is raised after the
// controller is made, so on the server and offline its listeners can use it.
Routine MatchManager::GatherSceneElements(bool isServer) {
    while (!_spawnPoints.Gather()) co_await NextFrame{};
    if (isServer || _isSinglePlayer) CreateObjective();
    MatchFinishedLoading.Raise();
    co_await NextFrame{};
}

// The handler, the score rate and the server's match time are in place before `Initialize`, and
// the controller goes out to the network last.
void MatchManager::CreateObjective() {
    _objective = Instantiate(GameModeTemplate());
    _objective->MatchEnded.Add(this, &MatchManager::MatchEndedServer);
    _objective->ApplyScoreFillRate(_rules.scoreFillRate);
    if (_serverMatchTime) _objective->SetMatchTime(*_serverMatchTime);
    _objective->Initialize();
    NetworkServer::Main().Spawn(_objective->GetObject());
}

void MatchManager::SetObjective(Ref<GameModeController> controller) {
    MatchManager& matches = *Instance();
    // The old controller is let go first, so its end no longer reaches this device, and setting
    // the same one twice does not hook the handler twice.
    if (matches._objective) matches._objective->MatchEnded.Remove(&matches, &MatchManager::OnMatchEnded);
    MatchHud::SetObjective(controller);
    matches._objective = controller;
    controller->MatchEnded.Add(&matches, &MatchManager::OnMatchEnded);
    // A controller can arrive after the match was set running; it then has to be started here.
    if (MatchRunning() && !controller->MatchRunning()) controller->SetMatchRunning(true);
}

Ref<PlayerController> MatchManager::SpawnPlayer(const Profile& profile) {
    const Ref<SceneObject> point = TakeSpawnPoint(profile->UserTeam());
    const Ref<PlayerController> player = Instantiate(_playerTemplate, point->Position(), point->Rotation());
    player->SetUserProfile(profile);
    TeamList(profile->UserTeam()).push_back(player);

    if (!RemoveBot(profile->UserPrivateRemoteId()))
        for (const Team team : {Team::A, Team::B})
            if (TeamSize(team) > _playerPerTeam) RemoveBot(team);
    OnPlayerEntered.Raise(player);
    profile->ready = true;
    return player;
}

void MatchManager::StartMatch() {
    // Each team is filled by itself. With 4 a side and one human in A, A gets 3 bots and B gets 4.
    if (!_rules.dontFillMatchWithBots)
        for (const Team team : {Team::A, Team::B})
            while (TeamSize(team) < _playerPerTeam) AddBot(team);

    if (_rules.skipCountDown)
        SetMatchStart();
    else
        _countdown = StartRoutine(MatchCountDown());
}

Routine MatchManager::MatchCountDown() {
    co_await Until{[this] { return !HoldCountDown; }};
    _matchState = MatchState::Countdown;
    _objective->OnStartCountdown();
    // The first frame's time is taken off at once, and the timer can end a little below zero. A
    // duration of 0 starts play without waiting a frame.
    for (_countDownTimer = static_cast<float>(_countdownDuration); _countDownTimer > 0; co_await NextFrame{})
        _countDownTimer -= Time::Delta();
    SetMatchStart();
}

void MatchManager::SetMatchStart() {
    SetState(MatchState::Running);
    _objective->SetMatchRunning(true);
}

void MatchManager::JoinedRunningMatch(MatchState state, float time) {
    SetState(state);
    // The fraction is dropped: with 3.7 seconds left the display starts at 3.
    if (state == MatchState::Countdown) MatchHud::CountDownStart(Math::TruncateToInt(time));
    if (state == MatchState::Running) MatchHud::CountDownStart(0);
}

void MatchManager::MatchEndedServer() {
    _matchState = MatchState::Ended;
    MatchGlobalPlayerCounter = 0;
}
