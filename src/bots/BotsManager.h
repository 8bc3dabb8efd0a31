#pragma once
#include "core/GameMode.h"
#include "engine/scene/Component.h"

/// Switches on the map's waypoints for the mode that is being played, and all others off.
class BotsManager final : public Engine::Component {
    ENGINE_COMPONENT(BotsManager)

public:
    struct GameModeConfig {
        DESCRIBED(GameModeConfig)

        GameMode gameMode{};
        Ref<Engine::SceneObject> waypoints;
    };

    static Ref<BotsManager> Instance() { return _instance; }

    void OnCreated() override;

private:
    static inline Ref<BotsManager> _instance;

    std::vector<GameModeConfig> _gamemodeConfigs;
};
