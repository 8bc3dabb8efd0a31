/*
 * Keeps the current manager instance, runs the per-frame work of whichever role is active, and
 * tracks the client's copies of players.
 */
#include "match/network/MultiplayerManager.h"

#include "base/Fields.h"
#include "data/NameDatabase.h"
#include "match/manager/MatchManager.h"
#include "match/manager/MatchmakingComm.h"
#include "match/network/NetworkUserProfile.h"
#include "player/controller/PlayerController.h"

// What both roles share.

DESCRIBE(MultiplayerManager, FIELDS(_nameDatabase), OPTIONAL(_flyingCamera), PROPERTIES(Initialized, GetLatency),
         METHODS(DisconnectClient))

void MultiplayerManager::OnCreated() {
    // The newest manager takes over as the instance, and the one before it is destroyed.
    Engine::Destroy(std::exchange(_instance, this));
    _matchmaking = GetComponent<MatchmakingComm>();
    _matchManager = GetComponent<MatchManager>();
}

void MultiplayerManager::OnFrame() {
    if (Client().IsRunning())
        _ping.Add(GetLatency());
    else if (Server().IsRunning())
        UpdateServer();
}

std::string MultiplayerManager::GenerateName(const std::vector<std::string>& taken) const {
    return _nameDatabase->GetNameNoNPC(taken);
}

int MultiplayerManager::PlayerCount() const {
    // The server counts connections with a spawned player, so one that is admitted but not yet
    // spawned is left out.
    return static_cast<int>(Server().IsRunning() ? _networkPlayers.size() : _clientNetworkPlayer.size());
}

void MultiplayerManager::RegisterPlayer(Ref<PlayerController> player, Team team) {
    _matchManager->RegisterPlayer(player, team);
    // A player without a public id goes to the match manager but stays out of this count.
    if (!player->UserProfile()->UserPublicRemoteId().empty()) _clientNetworkPlayer.push_back(player);
}

void MultiplayerManager::UnregisterPlayer(Ref<PlayerController> player) {
    if (_matchManager) _matchManager->UnregisterPlayer(player);
    std::erase(_clientNetworkPlayer, player);
}
