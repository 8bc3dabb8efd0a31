/*
 * Runs the server through repeated rounds. Starting the role clears the last round's players and
 * registers the message handlers, the update counts the wait in the lobby until the start rule is
 * met, and a restart tears everything down and goes through the same start again. Messages from
 * players pass through one wrapper that finds the sender's player object. `_networkPlayers` links
 * the two halves: it maps a connection to its player for messages and for latency.
 */
#include "match/network/MultiplayerManager.h"

#include "app/App.h"
#include "base/Log.h"
#include "core/Constants.h"
#include "engine/assets/Resources.h"
#include "engine/math/Random.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Time.h"
#include "engine/system/Application.h"
#include "hud/chat/InGameChatManager.h"
#include "match/manager/MatchManager.h"
#include "match/manager/MatchmakingComm.h"
#include "match/network/NetworkMessageList.h"
#include "player/controller/PlayerController.h"
#include "player/view/FlyControls.h"
#include "server/api/DedicatedServerHandlerClient.h"

// The match server's round: starting, waiting for players, their messages, and the restart.

using namespace Engine;
namespace Messages = Constants::NetworkMessages;

namespace {

constexpr float RestartDelaySeconds = 3;

} // namespace

// A full server starts at once. Otherwise enough players must have waited longer than the minimum,
// or anyone longer than the maximum. With limits of 10 and 60 seconds and a minimum of 2 players,
// two start just after 10 seconds, while one alone waits until just after 60. Both time limits are
// exclusive.
bool MultiplayerManager::StartRule::IsMet(int players, int maxPlayers, float waited) const {
    return players >= maxPlayers || waited > maxTimeWaitForPlayers ||
           (waited > minTimeWaitForPlayers && players >= minPlayersToStart);
}

void MultiplayerManager::StartDedicatedServer() {
    // A team of four behind one router, with the dead connections of those who come back before they time out.
    constexpr int PeersPerAddress = 8;
    SetMaxPeersPerAddress(PeersPerAddress);
    // The failure has been logged, with its cause.
    if (!StartServer()) Application::Quit(1);
    // What the start or the last match left free goes back to the system while the server waits for players.
    Resources::UnloadUnused();
}

// Stores the map, then runs the same start as the dedicated server does.
bool MultiplayerManager::StartServer(Ref<MapSceneData> serverMap) {
    _serverMap = serverMap;
    return StartServer();
}

void MultiplayerManager::OnServerRoleStarted() {
    Log::Info("Start Server on {}:{}", Address(), Port());
    // Each round's players get a new seed for the spread that they draw themselves.
    _randomBaseSeed = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // A restart reuses this object, so what belonged to the last round's connections has to go
    // before new ones arrive.
    _clientsProfile.clear();
    _networkPlayers.clear();
    _silent.clear();
    Server().RequireAdmission();
    Server().Handle(Messages::CmdClientConnect, this, &MultiplayerManager::OnServerReceiveConnection);
    Server().Handle(Messages::CmdClientCancel, this, &MultiplayerManager::OnClientCancel);
    HandlePlayerMessages();
    _matchmaking->RegisterRoom();
    if (!_advertisedHost.empty()) App::MetagameServer()->AdvertiseAddress(Port(), _advertisedHost, _advertisedPort);
    // Subscribed for one call only, so each start of the role has to subscribe again.
    _matchManager->MatchFinishedLoading.AddOnce(this, &MultiplayerManager::LoadingFinished);
}

void MultiplayerManager::LoadingFinished() {
    if (!_flyingCamera) return;
    _flyingCamera->SetActive(true);
    // The controls are reset before the pose is set, so the pose is what stands in the end. A
    // scene without a "ViewReference" leaves the camera where it was.
    _flyingCamera->GetComponent<FlyControls>()->Reset();
    if (const Ref<SceneObject> view = Scenes::FindObject("ViewReference"))
        _flyingCamera->SetPose(view->Position(), view->Rotation());
}

void MultiplayerManager::UpdateServer() {
    CloseSilentConnections();
    if (MatchManager::MatchRunning())
        for (const auto& [connection, player] : _networkPlayers)
            if (player) player->SetLatency(connection->RoundTripMilliseconds());

    // The timer advances only in the lobby with at least one player present, so an empty server
    // never starts a match. It holds its value while nobody is there; StartMatch and the restart
    // set it back to zero.
    if (MatchManager::State() != MatchState::Lobby || _networkPlayers.empty()) return;
    _waitingPlayersTimer += Time::Delta();
    if (_startRule.IsMet(PlayerCount(), MaxConnections(), _waitingPlayersTimer)) StartMatch();
}

void MultiplayerManager::StartMatch() {
    Log::Info("Starting Match");
    _waitingPlayersTimer = 0;
    _matchmaking->StartMatch();
    _matchManager->StartMatch();
}

// Calls made during the delay or the restart itself are ignored, because the flag is cleared only
// at the routine's end. A second routine would tear down the server that the first had just
// started.
void MultiplayerManager::RestartServer() {
    if (!std::exchange(_restarting, true)) StartRoutine(RestartServerRoutine());
}

Routine MultiplayerManager::RestartServerRoutine() {
    co_await Seconds{RestartDelaySeconds};
    Log::Info("Restarting server");
    _matchManager->StopAllRoutines();
    _matchManager->Reset();
    // The match's routines are stopped and its state reset before the connections close. The queue
    // and timer are cleared here because OnServerRoleStarted does not clear them.
    StopBothRoles();
    _waitingPlayersTimer = 0;
    _matchQueue.clear();

    Log::Info("Will Start Server");
    // Leaving the old scene first lets the UnloadUnused in StartDedicatedServer release what only
    // that scene was using.
    Scenes::LoadNow("EmptyScene");
    StartDedicatedServer();
    _restarting = false;
}

// ---- Messages. Those from a connection that has no player yet are ignored. ----

void MultiplayerManager::HandlePlayerMessages() {
    using Inputs = NetworkMessageList<PlayerController::UserInput>;
    using Chat = InGameChatManager::ChatMessageToServer;

    HandleFromPlayer<Inputs>(Messages::CmdClientInputs,
                             [](PlayerController& player, const Inputs& inputs) { player.OnReceiveInputs(inputs); });
    HandleFromPlayer<ChangeLoadOutMessage>(Messages::CmdClientChangeLoadOut, OnChangeLoadOut);
    HandleFromPlayer<ChangeLoadOutMessage>(Messages::CmdClientSpawnNow, OnSpawnNow);
    HandleFromPlayer<Chat>(Messages::CmdClientSendChatMessage, [](PlayerController& player, const Chat& chat) {
        InGameChatManager::ReceiveMessage_Server(player, chat.chatMessageIndex);
    });
}

// The handler is a plain function pointer, so a lambda passed here cannot capture anything. It
// works on the player and message it is given, and may rely on the player not being null.
template <class Message> void MultiplayerManager::HandleFromPlayer(MessageId id,
                                                                   void (*handler)(PlayerController&, const Message&)) {
    Server().Handle<Message>(id, [self = Ref(this), handler](const ConnectionPtr& sender, const Message& message) {
        if (const Ref<PlayerController> player = self ? self->_networkPlayers.ValueOr(sender) : nullptr)
            handler(*player, message);
    });
}

// Honoured only for a connection still in the queue, and only while no match runs. Otherwise the
// request has no effect and the connection stays open.
void MultiplayerManager::OnClientCancel(const ConnectionPtr& sender, const EmptyMessage&) {
    if (!MatchManager::MatchRunning() && std::ranges::count(_matchQueue, sender) > 0) sender->Close();
}

// The index comes from the client, so one that the player does not have is ignored.
void MultiplayerManager::OnChangeLoadOut(PlayerController& player, const ChangeLoadOutMessage& message) {
    if (player.HasLoadout(message.loadout)) player.SetCharacterAndWeapon(message.loadout, false);
}

// Picks a loadout and puts the player into the field with it at once. The index is checked before
// it is used on the timers. A dead player must also have waited out that loadout's timer: with
// timers of 0 and 4.5, a request for the first respawns the player and one for the second is
// ignored. A living player is deployed whatever the timer says.
void MultiplayerManager::OnSpawnNow(PlayerController& player, const ChangeLoadOutMessage& message) {
    const std::vector<float>& waits = player.LoadoutTimers();
    if (message.loadout < 0 || message.loadout >= std::ssize(waits)) return;
    if (!player.IsAlive() && waits[message.loadout] > 0) return;
    player.SetCharacterAndWeapon(message.loadout, false);
    if (player.IsAlive())
        player.Deploy();
    else
        player.RespawnNow();
}
