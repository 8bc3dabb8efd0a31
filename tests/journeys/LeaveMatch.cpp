#include "support/MatchJourney.h"
#include "support/MenuJourney.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

using Engine::Key;

// The back key goes back from the screen before a battle, and in a match it opens the settings, from which the
// player leaves the match for Home.
TEST(Journey, LeaveAMatch) {
    const QuickMatches quick(1, 120);
    TestBackend backend(1);
    DrivenGame game({.backend = backend.PublicFolder()});
    ReachHome(game, backend);

    game.Click("/Home/Battle");
    game.WaitForValue("AppStateManager.CurrentState", "PreBattle");
    game.Play(1);
    // A newcomer may play in a squad at once.
    EXPECT_FALSE(game.Shows("Squads open at rank*"));
    game.Press(Key::Escape);
    game.WaitForValue("AppStateManager.CurrentState", "Home");
    game.Play(0.5);
    EXPECT_FALSE(game.Shows("/ConfirmationPopup"));

    game.SetRealTime(true);
    BattleFromHome(game);
    Deploy(game);
    game.Play(1);
    game.Press(Key::Escape);
    game.WaitFor("Leave the match");
    game.Screenshot("settings");
    // The back key closes the panel again, and opens it once more.
    game.Press(Key::Escape);
    game.WaitUntilGone("Leave the match");
    game.Press(Key::Escape);
    game.Click("Leave the match");
    game.WaitFor("Leave the match?");
    game.Play(0.5);
    game.Screenshot("confirm");
    game.Click("Yes");
    game.WaitForValue("AppStateManager.CurrentState", "Home", 60);
    game.WaitFor("/Home/Battle", 30);
    game.Screenshot("home");
}
