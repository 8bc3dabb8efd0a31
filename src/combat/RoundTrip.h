#pragma once
#include "engine/net/NetworkedComponent.h"
#include "match/network/MultiplayerManager.h"

/// How long the server's answer to this player takes; 0 offline. First-person views wait that much longer, so that a
/// throw meets what the server makes of it.
inline float RoundTripSeconds(const Engine::NetworkedComponent& player) {
    return player.IsClient() ? static_cast<float>(MultiplayerManager::Instance()->GetLatency()) / 1000 : 0;
}
