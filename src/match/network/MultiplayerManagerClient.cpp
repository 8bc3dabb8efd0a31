/*
 * Takes a client from its first connection to a loaded match, and out to the menu when that fails
 * or ends. Once connected, it sends its identity and ticket. The reply supplies the profile, map
 * and mode, a routine loads the map, and a deadline then runs until the local player is set. A
 * connection lost in mid-match starts a reconnect routine, which goes through the same handshake
 * again. `_connecting` and `_localProfile` record how far the client has come, and the handling of
 * a disconnect depends on both. The ways out to the menu meet in LeaveForMenu.
 */
#include "match/network/MultiplayerManager.h"

#include "app/App.h"
#include "base/Log.h"
#include "core/AppStateManager.h"
#include "core/Constants.h"
#include "engine/assets/Preferences.h"
#include "engine/scene/Time.h"
#include "hud/chat/InGameChatManager.h"
#include "match/manager/MatchManager.h"
#include "match/modes/GameModeController.h"
#include "match/network/NetworkUserProfile.h"
#include "player/controller/PlayerController.h"
#include "services/analytics/AnalyticsState.h"
#include "services/analytics/ConnectionEvents.h"

// A player's way into a match, back into it, and out to the menu.

using namespace Engine;
namespace Messages = Constants::NetworkMessages;

namespace {

/// From the end of the load.
constexpr float PlayerDeadlineSeconds = 8;
// With the time below, this allows about 15 seconds of trying: three attempts of five seconds
// each, counted from when the network is reachable.
constexpr int ReconnectAttempts = 3;
constexpr float ReconnectAttemptSeconds = 5;

void ForgetRunningMatch() {
    Preferences::SetInt(Analytics::MatchStartedKey, 0);
    Preferences::SetText(Analytics::MatchIdKey, "");
    Preferences::Save();
    Analytics::SetMinimized(false);
}

} // namespace

// A round trip of zero is kept out of the minimum only. Samples of 0, 40 and 60 add 100 to the sum
// and 3 to the count, and the zero does not pull the minimum down.
void MultiplayerManager::PingStatistics::Add(int roundTrip) {
    max = std::max(max, roundTrip);
    if (roundTrip != 0) min = std::min(min, roundTrip);
    sum += roundTrip;
    ++count;
}

void MultiplayerManager::OnClientRoleStarted() {
    using Chat = InGameChatManager::ChatMessageToClients;

    // Set at each start of the client, retries included, and cleared by the connection or by its
    // failure. OnDisconnectedFromServer uses it to tell a failed attempt from a lost match.
    _connecting = true;
    _localProfile = nullptr;
    Client().Handle(Messages::CmdClientConnect, this, &MultiplayerManager::OnConnectSuccesfull);
    Client().Handle<ServerStateMesssage>(Messages::CmdServerState, [this](const ServerStateMesssage& state) {
        _matchManager->JoinedRunningMatch(state.serverState, state.time);
    });
    Client().Handle<PreparePowerUpMessage>(Messages::MsgPreparePowerUp, [this](const PreparePowerUpMessage& message) {
        const Ref<PlayerController> caster = FindClientPlayer(message.casterId);
        if (caster && caster->IsAlive()) caster->PreparePowerUpReceived(message.powerUpId);
    });
    Client().Handle<Chat>(Messages::MsgReceiveChatMessage, [this](const Chat& chat) {
        if (const Ref<PlayerController> sender = FindClientPlayer(chat.playerId.value))
            InGameChatManager::ReceiveMessage_Client(*sender, chat.chatMessageIndex);
    });
}

// Null when no listed player has this id. Entries can themselves be null, so each is tested before
// its id is read.
Ref<PlayerController> MultiplayerManager::FindClientPlayer(uint32_t objectId) const {
    for (const Ref<PlayerController> player : _clientNetworkPlayer)
        if (player && player->NetworkObjectId() == objectId) return player;
    return nullptr;
}

void MultiplayerManager::OnConnectedToServer() {
    _connecting = false;
    Log::Info("Client Connected to Server");
    Log::Info("Client Started");
    if (_flyingCamera) _flyingCamera->SetActive(false);
    // Only a lost match is asked for by name. The manager may still hold the id of one that was left some other way.
    const std::string matchId = _reconnecting.IsRunning() ? _matchManager->MatchId() : "";
    // On a first join the match id goes out empty. During TryReconnect it names the match that was
    // lost.
    Client().Send(Messages::CmdClientConnect, NetworkClientConnectMessage{App::UserPublicRemoteId(), matchId, _ticket});
    OnClientConnectedSuccess.Raise();
}

void MultiplayerManager::CancelConnection() {
    Client().Send(Messages::CmdClientCancel, EmptyMessage{});
}

void MultiplayerManager::OnConnectSuccesfull(const NetworkResponseMessage<NetworkUserProfile>& reply) {
    if (reply.errorCode != ErrorNone) {
        Log::Info("Error {}", reply.errorCode);
        Analytics::ConnectionRefusedError(reply.errorCode);
        // A refusal is final: it leads to the menu and no further attempt is made.
        StartRoutine(DisconnectMetagameAndGoToMenu());
        return;
    }
    Log::Info("OnConnectSuccesfull: {}", reply.data.UserId());
    Log::Info("MatchStated: {} matchId:{}", reply.matchStarted ? "True" : "False", reply.matchId);
    _localProfile = std::make_shared<NetworkUserProfile>(reply.data);
    _matchManager->SetLocalProfile(_localProfile);
    _matchId = reply.matchId;
    _randomBaseSeed = _localProfile->RandomBaseSeed();
    // A reconnect can be answered while the load for the lost connection still runs. Stopping that
    // one keeps two loads from both going on to request a player.
    _loading.Stop();
    _loading = StartRoutine(LoadAndStartClient(_localProfile, _matchManager->GetMap(reply.mapId), reply.gameMode));
}

Routine MultiplayerManager::LoadAndStartClient(Profile profile, Ref<MapSceneData> map, GameMode gameMode) {
    // The load of a connection that was lost may still be under way.
    co_await Until{[] { return !App::IsLoading(); }};
    if (!map ||
        !co_await _matchManager->LoadMatchClient(profile, map, _matchId, gameMode, nullptr, false, std::nullopt))
        co_return LeaveForMenu();
    // The connection may have gone during the load. OnDisconnectedFromServer deals with that, so
    // this routine just ends without requesting a player.
    if (!Client().IsConnected()) co_return;

    Client().DeclareReady();
    Client().RequestPlayer();
    _ping = {};
    // The local player's arrival calls off the deadline that starts on the next line. Without it,
    // StartReconnectDettection would send a client that is already playing back to the menu.
    _matchManager->EventLocalPlayerSet.AddOnce(this, &MultiplayerManager::CancelReconnectDetection);
    _reconnectDetection = StartRoutine(StartReconnectDettection());
}

Routine MultiplayerManager::StartReconnectDettection() {
    co_await Seconds{PlayerDeadlineSeconds};
    Analytics::LeaveGame("StuckOnWaitingForPlayers");
    Log::Warning("StuckOnWaitingForPlayers");
    OnLostConnection.Raise();
    LeaveForMenu();
}

void MultiplayerManager::CancelReconnectDetection() {
    if (_reconnectDetection.IsRunning()) Log::Info("CancelReconnectDetection");
    _reconnectDetection.Stop();
}

// The stage reached decides what happens. An attempt that never connected is only logged, so that
// TryReconnect can go on to its next one. A connection that has no accepted profile leads to the
// menu. One with a profile counts as a lost match, unless the match has already ended.
void MultiplayerManager::OnDisconnectedFromServer() {
    OnConnectionError.Raise();
    if (std::exchange(_connecting, false)) {
        Log::Info("Could not connect to server");
    } else if (!_localProfile) {
        Log::Info("OnClientDisconnect");
        LeaveForMenu();
    } else if (!MatchManager::HasMatchEnded()) {
        OnMatchLost();
    }
    // Must stay after OnMatchLost, which reads the minimized flag that this clears to choose the
    // reason it reports.
    ForgetRunningMatch();
}

void MultiplayerManager::OnMatchLost() {
    Analytics::LeaveGame(Analytics::Minimized()     ? "ConnectionLostMinimized"
                         : Client().LostByTimeout() ? "ConnectionLostTimeout"
                                                    : "ConnectionLost");
    // Without a profile, a further loss before the server's new reply leads to the menu instead of
    // starting a second TryReconnect.
    _localProfile = nullptr;
    _matchManager->SetLocalProfile(nullptr);
    _reconnectDetection.Stop();
    Log::Info("disconnected");
    OnLostConnection.Raise();
    _reconnecting = StartRoutine(TryReconnect());
}

Routine MultiplayerManager::TryReconnect() {
    // This wait has no time limit. The attempts are not used up while the device has no network at
    // all.
    co_await Until{[] { return Application::NetworkReachability() != Application::Reachability::None; }};
    for (int attempt = 0; attempt < ReconnectAttempts; ++attempt) {
        StopClient();
        StartClient();
        // Tested once a frame, so a connection ends the routine early. OnConnectSuccesfull then
        // carries on from the server's reply.
        for (float left = ReconnectAttemptSeconds; left > 0; left -= Time::Delta()) {
            co_await NextFrame{};
            if (Client().IsConnected()) co_return Log::Info("IsClientConnected");
        }
        Log::Info("TryReconnect {}", attempt);
    }
    LeaveForMenu();
}

// Called on pausing and on resuming. Pausing only records the real time; resuming compares the
// time away with the objective's two times added together. With a current time of 100 and a total
// of 300, an absence of more than 400 seconds ends the match, and one of exactly 400 does not.
void MultiplayerManager::OnPaused(bool paused) {
    if (paused) _pauseTime = Time::RealNow();
    const Ref<GameModeController> objective = _matchManager ? _matchManager->GetObjective() : nullptr;
    if (paused || !objective || MatchManager::IsSinglePlayer() || !App::GetAppStateManager()->IsOnBattleState()) return;

    // Not even overtime can have lasted that long.
    if (Time::RealNow() - _pauseTime <= objective->CurrentMatchTime() + objective->MatchTotalTime()) return;
    MatchManager::SetState(MatchState::Ended);
    StartRoutine(EndMatchAndBackToMenuRoutine());
}

void MultiplayerManager::EndMatchAndBackToMenu() {
    MatchManager::SetState(MatchState::Ended);
    LeaveForMenu();
}

// Closes the connection, drops the match state and asks for the menu. It can be reached from
// inside the loading, deadline and reconnect routines as well as from outside them.
void MultiplayerManager::LeaveForMenu() {
    StopClient();
    _localProfile = nullptr;
    _matchManager->Reset();
    StartRoutine(LoadMenuWhenIdle());
    // Comes last because the caller may be one of these three routines. LoadMenuWhenIdle is not
    // among them, so it outlives this call and still brings up the menu.
    for (const RoutineHandle& routine : {_loading, _reconnectDetection, _reconnecting}) routine.Stop();
}

/// A request for the menu would be dropped while an arena loads.
Routine MultiplayerManager::LoadMenuWhenIdle() {
    // Outside the battle state there is nothing to wait for, even if a load is under way.
    co_await Until{[] { return !App::IsLoading() || !App::GetAppStateManager()->IsOnBattleState(); }};
    App::LoadMenu();
}

Routine MultiplayerManager::EndMatchAndBackToMenuRoutine() {
    co_await Seconds{1};
    EndMatchAndBackToMenu();
}

Routine MultiplayerManager::DisconnectMetagameAndGoToMenu() {
    App::DisconnectFromMetagame();
    co_await NextFrame{};
    EndMatchAndBackToMenu();
}
