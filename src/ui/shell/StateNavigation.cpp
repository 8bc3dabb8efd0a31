/*
 * Passes a menu's requests to go back or to a given state on to the application's state manager.
 */
#include "ui/shell/StateNavigation.h"

#include "app/App.h"
#include "app/AppStateManager.h"
#include "base/Fields.h"

DESCRIBE(StateNavigation, METHODS(Back, GoTo))

void StateNavigation::Back() {
    App::GetAppStateManager()->GoToPreviousState();
}

void StateNavigation::GoTo(Constants::AppState state) {
    App::GetAppStateManager()->GoToState(state);
}
