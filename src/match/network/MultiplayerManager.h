#pragma once
#include "engine/net/NetworkManager.h"

/// The roles of client and match server. It is a component of the application object.
class MultiplayerManager final : public Engine::NetworkManager {
    ENGINE_COMPONENT(MultiplayerManager)

public:
    void StartDedicatedServer();
};
