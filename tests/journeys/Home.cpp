#include "support/DrivenGame.h"
#include "support/TestBackend.h"

namespace {

/// A new player is sent into the tutorial, so the menu comes only with the second start.
void ReachHome(DrivenGame& game, const TestBackend& backend) {
    game.WaitForLog("Profile Loaded");
    game.Quit();
    backend.Admin("skip-tutorial all");
    game.Restart();
    game.WaitForValue("AppStateManager.CurrentState", "Home");
    game.WaitUntilGone("Connecting");
}

} // namespace

TEST(Journey, Home) {
    const TestBackend backend;
    DrivenGame game({.backend = backend.PublicFolder()});
    ReachHome(game, backend);
    game.Locate("Battle");
    game.Play(2.5);
    game.Screenshot("home");
    game.Resize(2340, 1080);
    game.Play(0.5);
    game.Screenshot("home-wide");
    game.Resize(1280, 720);

    game.Click("/TopBar/Menu");
    game.Locate("Inbox");
    game.Screenshot("menu");
    game.Press(Engine::Key::Escape);
    game.WaitUntilGone("Inbox");
}
