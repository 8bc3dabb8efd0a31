#include "support/MenuJourney.h"

#include "support/TestBackend.h"

void WaitForHome(DrivenGame& game) {
    game.WaitForValue("AppStateManager.CurrentState", "Home");
    game.WaitUntilGone("Connecting");
}

void ReachHome(DrivenGame& game, const TestBackend& backend) {
    game.WaitForLog("Profile Loaded");
    game.Quit();
    backend.Admin("skip-tutorial all");
    game.Restart();
    WaitForHome(game);
}
