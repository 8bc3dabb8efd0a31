#pragma once
#include "engine/scene/Component.h"

/// What holds for a whole map.
class LevelGlobals final : public Engine::Component {
    ENGINE_COMPONENT(LevelGlobals)

public:
    /// A player who falls below it dies.
    static float KillHeight() { return _instance ? _instance->_killHeight : -1000; }

    void OnStarted() override { _instance = this; }

private:
    static inline Ref<LevelGlobals> _instance;

    float _killHeight = -20;
};
