/*
 * Records each menu screen in the history as it is entered, and empties the history on any other
 * state.
 */
#include "core/AppStateManager.h"

#include "base/Fields.h"

DESCRIBE(AppStateManager, PROPERTIES(CurrentState), METHODS(GoToPreviousState, Enter))

void AppStateManager::ProcessStateStack(AppState state, Framework::StateParameter parameter) {
    // The current state has already changed by now, so this tests the state being entered.
    if (IsOnMenuState())
        FiniteStateMachine::ProcessStateStack(state, std::move(parameter));
    else
        ClearStateStack();
}
