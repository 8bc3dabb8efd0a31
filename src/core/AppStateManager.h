#pragma once
#include "core/AppState.h"
#include "core/FiniteStateMachine.h"

/// Where the application stands: starting up, on one of the menu screens, or in a match. Windows follow it.
class AppStateManager final : public Framework::FiniteStateMachine<Constants::AppState> {
    ENGINE_COMPONENT(AppStateManager)

public:
    using AppState = Constants::AppState;

    bool IsOnStartupState() const { return CurrentState() == AppState::None || CurrentState() == AppState::Main; }
    bool IsOnBattleState() const { return CurrentState() == AppState::Battle; }
    bool IsOnMenuState() const { return !IsOnStartupState() && !IsOnBattleState(); }
    /// For a button that opens a screen.
    void Enter(AppState state) { GoToState(state); }

protected:
    /// The history holds only the screens visited since the menu was entered, so going back never leaves it.
    void ProcessStateStack(AppState state, Framework::StateParameter parameter) override;
};
