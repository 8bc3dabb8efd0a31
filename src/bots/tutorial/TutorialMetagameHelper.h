#pragma once
#include "base/NotBuilt.h"
#include "engine/scene/Component.h"

/// Decides when the two guided menu tutorials begin. A component of the application object.
class TutorialMetagameHelper final : public Engine::Component {
    ENGINE_COMPONENT(TutorialMetagameHelper)

public:
    /// True exactly when this call begins the weapon tutorial.
    bool ShouldActivateWeaponTutorial() {
        NOT_BUILT("TutorialMetagameHelper::ShouldActivateWeaponTutorial");
        return false;
    }
    /// True exactly when this call begins the character tutorial.
    bool ShouldActivateCharacterTutorial() {
        NOT_BUILT("TutorialMetagameHelper::ShouldActivateCharacterTutorial");
        return false;
    }
};
