#pragma once
#include "engine/scene/Component.h"

/// Decides when the two guided menu tutorials begin: upgrading the starting weapon, and later a hero. A player who
/// has done it already, or cannot pay for it, has the tutorial finished unseen. A component of the application object.
class TutorialMetagameHelper final : public Engine::Component {
    ENGINE_COMPONENT(TutorialMetagameHelper)

public:
    /// The matches a player plays before the hero tutorial may begin.
    static constexpr int MatchesBeforeCharacterTutorial = 4;

    /// True exactly when this call begins the weapon tutorial.
    bool ShouldActivateWeaponTutorial();
    /// True exactly when this call begins the character tutorial.
    bool ShouldActivateCharacterTutorial();
};
