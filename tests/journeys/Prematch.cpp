#include "support/DrivenGame.h"
#include "support/MatchJourney.h"
#include "support/MenuJourney.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

// Alone in an online room: the match waits for players, then starts with bots. The player goes into the arena by
// itself during that wait, and what is left of the wait and the countdown runs over the arena, not over an empty
// screen.
TEST(Journey, PrematchAlone) {
    constexpr double Deadline = 90;
    TestBackend backend(1);
    DrivenGame game(OnlinePlayer(backend));
    ReachHome(game, backend);
    backend.Admin("fix-matches TeamDeathMatch harbour");
    SearchFromHome(game);

    game.WaitFor("Waiting for players", Deadline);
    game.WaitUntilGone("/LoadingScreen", Deadline);
    game.Play(0.5);
    game.Screenshot("waiting");

    game.WaitForValue(std::string(LocalPlayer) + ":PlayerController.IsInitialized", true, Deadline);
    game.WaitFor("Starts in", Deadline);
    game.Play(0.5);
    game.Screenshot("countdown");
    EXPECT_FALSE(game.Shows("/Prematch/Ground"));
    EXPECT_FALSE(game.Shows("/Prematch/Cards/C1"));
    game.WaitForValue("MatchManager.State", "Running", Deadline);
    game.Play(1);
    game.Screenshot("running");
}
