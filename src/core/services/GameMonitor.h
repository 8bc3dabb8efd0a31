#pragma once
#include "core/Singleton.h"

namespace Vexlo::Modules {

/// Marks that the game has started, and whether a match is being played.
class GameMonitor final : public AutoCreateManager<GameMonitor> {
    ENGINE_COMPONENT(GameMonitor)

public:
    static void GameInitialized() { Instance()->_gameInitialized = true; }
    static void SetIsGameplay(bool isGameplay) { Instance()->_isGameplay = isGameplay; }

private:
    bool _gameInitialized = false;
    bool _isGameplay = false;
};

} // namespace Vexlo::Modules
