/*
 * Takes a connection from its opening to a spawned player, and out again. A new connection gets a
 * deadline to ask; its request passes through ValidatePlayer and AskGameServer to Admit, which
 * records a profile, lets the first player's room load the match and sends the reply.
 * OnPlayerRequested then spawns the player, and DisconnectPlayer clears the connection's entries.
 * On the way a connection goes from `_silent` to `_matchQueue`, then to `_clientsProfile`, and is
 * added to `_networkPlayers` once it has a player. The routines suspend, so ValidatePlayer tests
 * the connection and the match again after its wait.
 */
#include "match/network/MultiplayerManager.h"

#include "app/App.h"
#include "base/Log.h"
#include "base/ScopeExit.h"
#include "base/Text.h"
#include "core/Constants.h"
#include "data/MapSceneData.h"
#include "data/user/PublicProfile.h"
#include "engine/math/Random.h"
#include "engine/scene/Time.h"
#include "match/manager/MatchBotSettings.h"
#include "match/manager/MatchManager.h"
#include "match/manager/MatchmakingComm.h"
#include "match/network/NetworkUserProfile.h"
#include "player/controller/PlayerController.h"
#include "server/api/DedicatedServerHandlerClient.h"

// How the match server lets players in, knows those who come back, and replaces those who leave.

using namespace Engine;
namespace Messages = Constants::NetworkMessages;

namespace {

// The match ignores case. No value means an unknown name, for which ChooseProfile turns the player
// away.
std::optional<Team> ParseTeam(std::string_view name) {
    for (const Team team : EnumValues<Team>())
        if (Text::EqualsIgnoringCase(name, EnumName(team))) return team;
    return std::nullopt;
}

/// An honest client asks at once; a connection that stays silent only holds a slot that a player could use.
constexpr float AskWithinSeconds = 2;
/// A refused client leaves by itself, after reading why.
constexpr float LeaveWithinSeconds = 2;

// The text is never written, because a non-zero code ends the message. So it does not matter that
// the type here differs from the profile reply of SendAdmission.
void Refuse(NetworkConnection& connection, int16_t code) {
    connection.Send(Messages::CmdClientConnect,
                    NetworkResponseMessage<NetworkStringMessage>{.data = {"Ended"}, .errorCode = code});
}

} // namespace

void MultiplayerManager::OnConnectionOpened(const ConnectionPtr& connection) {
    ExpectAskingBy(connection, AskWithinSeconds);
}

void MultiplayerManager::ExpectAskingBy(const ConnectionPtr& connection, float seconds) {
    // Unscaled time keeps the deadline in real seconds, whatever the game's time scale is.
    _silent.emplace_back(connection, Time::UnscaledNow() + seconds);
}

void MultiplayerManager::CloseSilentConnections() {
    const float now = Time::UnscaledNow();
    std::erase_if(_silent, [now](const auto& entry) {
        const auto& [connection, deadline] = entry;
        if (now < deadline) return false;
        Server().LogStranger(
            *connection,
            fmt::format("Closed a connection from {} that did not ask to be admitted in time", connection->Address()));
        connection->Close();
        return true;
    });
}

void MultiplayerManager::OnServerReceiveConnection(const ConnectionPtr& sender,
                                                   const NetworkClientConnectMessage& request) {
    // A connection speaks for one player, and asks once.
    if (_clientsProfile.Contains(sender) || std::ranges::count(_matchQueue, sender) > 0) return;
    // Without this the deadline could close the connection while the game server is still being
    // asked.
    std::erase_if(_silent, [&sender](const auto& entry) { return entry.first == sender; });
    StartRoutine(ValidatePlayer(sender, request));
}

// The parameters are taken by value because the routine outlives the handler that started it, and
// the handler's references may be gone after the first wait.
Routine MultiplayerManager::ValidatePlayer(ConnectionPtr connection, NetworkClientConnectMessage request) {
    const std::optional<UniqueId> publicId = UniqueId::TryParse(request.publicRemoteId);
    // Until the game server knows the player, whoever asks is a stranger, who may ask again and again.
    const auto note = [&](std::string_view line) { Server().LogStranger(*connection, line); };
    if (!publicId) {
        note(fmt::format("Closed a connection from {} that named no player", connection->Address()));
        co_return connection->Close();
    }
    note(fmt::format("ValidatePlayer {} from {}", *publicId, connection->Address()));
    // Testing before the request saves asking the game server about a match that is already over.
    if (RefuseIfOver(connection, request.matchId)) co_return;
    if (request.matchId.empty()) note("First Connection");

    const std::shared_ptr<AdmissionAnswer> answer = co_await AskGameServer(connection, *publicId, request.ticket);
    // The player may have gone, or the match ended, in the meantime.
    if (!connection->IsOpen() || RefuseIfOver(connection, request.matchId)) co_return;
    if (answer)
        co_await Admit(connection, *publicId, answer);
    else
        connection->Close();
}

// The order matters: the profile is recorded before the map is loaded, so that others who arrive
// meanwhile see that they are not the first.
Routine MultiplayerManager::Admit(ConnectionPtr connection, UniqueId publicId,
                                  std::shared_ptr<AdmissionAnswer> answer) {
    // This can also be called without a request from the connection, in which case its deadline
    // still stands here.
    std::erase_if(_silent, [&connection](const auto& entry) { return entry.first == connection; });
    const Profile profile = ChooseProfile(publicId.ToString(), *answer);
    if (!profile) co_return connection->Close();

    _clientsProfile.Set(connection, profile);
    _matchmaking->PlayerJoinedMatch(profile->UserPrivateRemoteId());
    Log::Info("Player Joined: {} {}", _clientsProfile.size(), EnumName(MatchManager::State()));

    // Only a sole player in the lobby opens the match. A second one who arrives during the load
    // makes the size 2, skips this and waits below for the same map.
    if (_clientsProfile.size() == 1 && MatchManager::State() == MatchState::Lobby && !_serverLoadingMap)
        co_await OpenMatch(profile, answer);
    co_await Until{[this] { return !_serverLoadingMap; }};
    // The map is empty when the load failed; those who waited for it are then closed as well.
    if (_serverMap)
        SendAdmission(*connection, *profile, answer->roomInfo->mapName);
    else
        connection->Close();
}

bool MultiplayerManager::RefuseIfOver(const ConnectionPtr& connection, const std::string& matchId) {
    // A restart refuses everyone, including a player who names the current match. Otherwise an
    // empty id marks a first connection and passes, as does the id of the match that runs here.
    if (_restarting) {
        Server().LogStranger(*connection, "Trying to connect to a restarting server");
        Refuse(*connection, ErrorServerRestarting);
        // The connection stays open so that the code can arrive; if the client has not left by the
        // deadline, CloseSilentConnections closes it.
        ExpectAskingBy(connection, LeaveWithinSeconds);
        return true;
    }
    if (matchId.empty() || matchId == _matchManager->MatchId()) return false;
    Server().LogStranger(*connection, "Send Disconnect + Reconnect Metagame");
    Refuse(*connection, ErrorMatchEndedOffline);
    ExpectAskingBy(connection, LeaveWithinSeconds);
    return true;
}

/// Null for a player whom the game server does not expect.
RoutineOf<std::shared_ptr<MultiplayerManager::AdmissionAnswer>>
MultiplayerManager::AskGameServer(ConnectionPtr connection, UniqueId publicId, std::string ticket) {
    _matchQueue.push_back(connection);
    const auto request = App::MetagameServer()->GetUserMatchProfile(publicId, ticket);
    co_await request;
    // The entry goes whatever the answer is. If it stayed, later requests on this connection would
    // be ignored.
    std::erase(_matchQueue, connection);

    const std::shared_ptr<AdmissionAnswer> answer = request->Valid() ? request->Result() : nullptr;
    // Both parts are needed further on: ChooseProfile reads the room for the team, map and mode,
    // and the player's profile for the loadouts.
    if (answer && answer->roomInfo && answer->playerProfile) {
        Log::Info("result {}", DedicatedServerHandlerClient::ForLog(*answer));
        co_return answer;
    }
    Server().LogStranger(*connection,
                         fmt::format("id not found or not authorized {} {}", publicId, request->ErrorMessage()));
    co_return nullptr;
}

/// Null when the player cannot take part.
MultiplayerManager::Profile MultiplayerManager::ChooseProfile(const std::string& publicId,
                                                              const AdmissionAnswer& answer) {
    const std::optional<Team> team = ParseTeam(answer.roomInfo->team);
    // This comes before the takeover, so that an unusable answer does not cost the player an
    // earlier connection that still works.
    if (!team || !_matchManager->GetMap(answer.roomInfo->mapName) || !_matchManager->GetMode(answer.roomInfo->mode)) {
        Log::Warning("The room of {} names an unknown team, map or mode", publicId);
        return nullptr;
    }
    Profile profile = TakeOverProfile(publicId, answer.playerPrivateId.ToString());
    if (profile) {
        // One who comes back keeps her side and her score, but plays with the loadouts she has now.
        profile->publicProfile->loadouts = answer.playerProfile->CreatePublicProfile()->loadouts;
        return profile;
    }
    // The limit applies to new profiles only. Someone who comes back has passed above, even when
    // the match is full.
    return std::ssize(_clientsProfile) < MaxConnections() ? CreateProfile(publicId, answer, *team) : nullptr;
}

MultiplayerManager::ConnectionPtr MultiplayerManager::GetDuplicatedPlayer(const std::string& publicId) const {
    for (const auto& [connection, profile] : _clientsProfile) {
        if (profile->UserPublicRemoteId() != publicId) continue;
        Log::Info("get duplicated player publicId:{}", publicId);
        return connection;
    }
    return nullptr;
}

/// The profile of a player who is here already on another connection, which is closed, or who has left; else null.
MultiplayerManager::Profile MultiplayerManager::TakeOverProfile(const std::string& publicId,
                                                                const std::string& privateId) {
    // A profile kept for someone who left is the starting point, but one still held by a live
    // connection replaces it.
    Profile profile = _matchManager->GetDisconnectedPlayer(privateId);
    if (const ConnectionPtr earlier = GetDuplicatedPlayer(publicId)) {
        profile = _clientsProfile.At(earlier);
        // While the profile is in this list, ReplaceWithBot adds no bot for it. It must therefore
        // be there before DisconnectPlayer runs, and is taken out once the old connection is
        // closed.
        MatchManager::GetDuplicatedPlayersDuringMatch().push_back(profile);
        DisconnectPlayer(earlier);
        earlier->Close();
        std::erase(MatchManager::GetDuplicatedPlayersDuringMatch(), profile);
    }
    if (!profile) return nullptr;
    profile->isReconnected = true;
    // This follows the disconnection above, which may itself have stored the profile as that of a
    // leaver.
    _matchManager->RemovePlayerFromDisconnectedList(privateId);
    return profile;
}

MultiplayerManager::Profile MultiplayerManager::CreateProfile(const std::string& publicId,
                                                              const AdmissionAnswer& answer, Team team) {
    const std::shared_ptr<User::PublicProfile> player = answer.playerProfile->CreatePublicProfile();
    if (answer.clan) {
        player->clanName = answer.clan->name;
        player->clanBadge = answer.clan->badge;
    }
    // The counter is raised before use, so each new profile gets the next number. One who comes
    // back keeps the old profile and takes no new number.
    const auto profile = std::make_shared<NetworkUserProfile>(
        player->nickname, team, ++_matchManager->MatchGlobalPlayerCounter, answer.playerPrivateId.ToString(), publicId,
        _randomBaseSeed, player->trophies, player->trueElo, false, UniqueId::Empty);
    profile->publicProfile = player;
    return profile;
}

/// The first player's room decides the map, the mode and the bots. Leaves no map when that cannot be loaded.
Routine MultiplayerManager::OpenMatch(Profile opener, std::shared_ptr<AdmissionAnswer> answer) {
    _serverLoadingMap = true;
    // The flag is cleared on every way out, a failed load included; Admit waits on it and would
    // otherwise never go on.
    const ScopeExit done{[this] { _serverLoadingMap = false; }};
    _serverGameMode = answer->roomInfo->mode;
    _serverMap = _matchManager->GetMap(answer->roomInfo->mapName);
    const auto bots =
        std::make_shared<MatchBotSettings>(opener->publicProfile->trophies, opener->publicProfile->rank, answer->bots);
    if (co_await _matchManager->LoadMatchServer(_serverMap, _serverGameMode, bots)) co_return;

    // Clearing the map first makes the waiting admissions close their connections instead of
    // announcing a map that is not there.
    _serverMap = nullptr;
    RestartServer();
}

void MultiplayerManager::SendAdmission(NetworkConnection& connection, const NetworkUserProfile& profile,
                                       UniqueId roomMap) {
    const UniqueId loadedMap = _serverMap->GetUniqueId();
    _matchId = _matchManager->MatchId();
    Log::Info("Adding Player {} id:{}", profile.UserNick(), profile.UserId());
    // A difference is only logged. The reply names the loaded map, since the first player's room
    // has settled it for all.
    if (loadedMap != roomMap)
        Log::Warning("The loaded map in this room is diferrent from selected for player. loaded: {} selected: {}",
                     loadedMap, roomMap);
    connection.Admit();
    connection.Send(Messages::CmdClientConnect,
                    NetworkResponseMessage<NetworkUserProfile>{profile, loadedMap, _matchId, _serverGameMode,
                                                               MatchManager::MatchRunning(), ErrorNone});
}

void MultiplayerManager::OnPlayerRequested(const ConnectionPtr& connection) {
    const Profile profile = _clientsProfile.ValueOr(connection);
    // Spawning needs an admitted connection without a player and a loaded map. A second request
    // from a connection that already has a player ends that connection too.
    if (!profile || _networkPlayers.Contains(connection) || _serverLoadingMap || !_serverMap) {
        DisconnectPlayer(connection);
        return connection->Close();
    }
    Log::Info("Client Connected {}", connection->Id());
    const Ref<PlayerController> player = _matchManager->SpawnPlayer(profile);
    // Recorded before the object is spawned on the network; from here on DisconnectPlayer treats
    // the connection as one with a player.
    _networkPlayers.Set(connection, player);
    Server().SpawnPlayer(player->GetObject(), connection);
    connection->Send(Messages::CmdServerState,
                     ServerStateMesssage{MatchManager::State(), _matchManager->CountDownTimer()});
}

// The connection is taken by value, so it stays valid while the entries that hold it are removed.
// A second call for the same connection finds no profile or player and only logs.
void MultiplayerManager::DisconnectPlayer(ConnectionPtr connection) {
    std::erase_if(_silent, [&connection](const auto& entry) { return entry.first == connection; });
    // Both are fetched before the removals, since the steps below still need them.
    const Profile profile = _clientsProfile.ValueOr(connection);
    const Ref<PlayerController> player = _networkPlayers.ValueOr(connection);
    _clientsProfile.Remove(connection);
    if (!_networkPlayers.Remove(connection)) {
        if (profile)
            Log::Info("Remove Connection {}", profile->UserNick());
        else
            Server().LogStranger(*connection, fmt::format("Remove Connection {}", connection->Address()));
        // Someone who came back, and left again before their player was spawned, is still owed a result.
        if (profile && profile->ready) _matchManager->KeepProfileOfLeaver(profile);
        return;
    }
    _matchmaking->PlayerLeftMatch(profile->UserPrivateRemoteId());
    Log::Info("Remove Player {} conn: {}", profile->UserNick(), connection->Id());
    _matchManager->UnregisterPlayer(player);
    // In the other states no bot is added, so a place left in the lobby stays free.
    if (MatchManager::State() == MatchState::Countdown || MatchManager::MatchRunning()) ReplaceWithBot(*profile);
}

void MultiplayerManager::ReplaceWithBot(const NetworkUserProfile& leaver) {
    if (_matchManager->IsDuplicated(leaver.UserPrivateRemoteId()))
        return Log::Info("Not AddBot, player in duplicate list");
    Log::Info("Try AddBot");
    _matchManager->AddBot(leaver.UserTeam(), leaver.UserPrivateRemoteId());
}

// Counts the admitted profiles, including those whose player is not spawned yet; bots have no
// connection and do not count.
Team MultiplayerManager::SelectTeamBalanced(int trophies) const {
    // Team A's, less team B's.
    int players = 0;
    int64_t lead = 0;
    for (const Profile& profile : _clientsProfile.Values()) {
        const int sign = profile->UserTeam() == Team::A ? 1 : -1;
        players += sign;
        lead += sign * static_cast<int64_t>(profile->trophyCount);
    }
    if (players != 0) return players < 0 ? Team::A : Team::B;

    // Compares the trophy gap that either choice would leave. With 500 in A, 300 in B and a
    // newcomer of 100, the lead is 200: joining A leaves 300 and joining B leaves 100, so B is
    // chosen. Equal gaps are settled at random.
    const int64_t gapIfInA = std::abs(trophies + lead), gapIfInB = std::abs(trophies - lead);
    if (gapIfInA == gapIfInB) return Random::Value() > 0.5f ? Team::A : Team::B;
    return gapIfInA < gapIfInB ? Team::A : Team::B;
}
