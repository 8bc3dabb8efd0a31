#pragma once
#include "base/Described.h"
#include "base/Ref.h"

namespace Engine {
class SceneObject;
}

/// The rules of a match against bots on this device.
struct CustomMatchConfig {
    DESCRIBED(CustomMatchConfig)

    /// Instantiated once the map is loaded, as the tutorial's directors are. May be empty.
    Ref<Engine::SceneObject> extraRulesTemplate;
    bool dontFillMatchWithBots = false;
    bool skipCountDown = false;
    float scoreFillRate = 1;
    bool infiniteUltimate = false;
    int weaponTier = 0;
    /// Seconds of regular time.
    float matchTime = 240;
};
