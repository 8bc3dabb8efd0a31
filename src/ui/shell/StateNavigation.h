#pragma once
#include "core/AppState.h"
#include "engine/scene/Component.h"

/// Lets a menu's buttons move between the application's states.
class StateNavigation final : public Engine::Component {
    ENGINE_COMPONENT(StateNavigation)

public:
    /// To the state before this one.
    void Back();
    void GoTo(Constants::AppState state);
};
