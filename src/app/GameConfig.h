#pragma once
#include "base/OrderedMap.h"
#include "core/GameMode.h"

#include <memory>

// Two records of the remote configuration. Both are read from its section "Tutorial".

struct GameConfig {
    DESCRIBED(GameConfig)

    static std::shared_ptr<const GameConfig> Get();

    /// The link of the first entry whose key is part of the system's description, else that of "*".
    std::optional<std::string> GetOSUrl(std::string_view operatingSystem) const;

    int CurrentVersion = 0;
    GameMode InitialBattleMode = GameMode::Conquest;
    int InitialOfflineBattleCount = 3;
    bool UsePistolInTutorial = false;
    /// Where to get an update.
    OrderedMap<std::string, std::string> Url{{"*", "{web}/update"}};
};

struct TutorialConfig {
    DESCRIBED(TutorialConfig)

    static std::shared_ptr<const TutorialConfig> Get();

    bool UsePistolInTutorial = true;
};
