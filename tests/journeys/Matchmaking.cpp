#include "support/MatchJourney.h"
#include "support/MenuJourney.h"
#include "support/TestBackend.h"

namespace {

const std::string PreBattle = "/PreBattle/Content";

DrivenGame::Options Player(const TestBackend& backend) {
    return {.backend = backend.PublicFolder(), .realTime = true};
}

void OpenPreBattle(DrivenGame& game) {
    game.Click("/Home > Battle");
    game.WaitForValue("AppStateManager.CurrentState", "PreBattle");
    game.Locate(PreBattle + "/Battle");
}

/// The advice, when there is one, is passed by. Whether there was one.
bool PressBattle(DrivenGame& game, const std::string& shot) {
    game.Click(PreBattle + "/Battle");
    game.Play(0.5);
    if (game.Shows("/AdvicePopup > Battle anyway")) {
        game.Screenshot(shot);
        game.Click("/AdvicePopup > Battle anyway");
        return true;
    }
    return false;
}

} // namespace

TEST(Journey, Matchmaking) {
    const QuickMatches quick(1, 30);
    TestBackend backend(1);
    // The downloadable arena stays out of the cache until the search needs it.
    const std::filesystem::path damaged = DamageBundle(backend);
    DrivenGame game(Player(backend));
    // Enough cards and coins for an upgrade, which the advice points out.
    ReachHome(game, backend, {"soft 50000", "weapon/carbine 500"});
    game.WaitForLog("Error downloading background bundle: relay");
    std::filesystem::remove(damaged);
    backend.Admin("fix-matches TeamDeathMatch relay");

    OpenPreBattle(game);
    game.Screenshot("pre-battle");
    game.Click(PreBattle + "/Side/Mode/Change");
    game.Locate("/SelectGameModePopup/Window");
    game.Screenshot("mode-choice");
    game.Click("/SelectGameModePopup/Window/Body/Choices/Casual");
    game.WaitUntilGone("/SelectGameModePopup/Window");

    EXPECT_TRUE(PressBattle(game, "advice")) << "an upgrade was to be advised";
    game.WaitFor("/LoadingScreen");
    game.Screenshot("searching");
    game.WaitForLog("Download Finished", 60);
    game.WaitForValue("MatchManager.State", "Running", 60);
    Deploy(game);
    game.Play(3);
    game.Screenshot("match");
    game.WaitForValue("MatchManager.State", "Ended", 300);
    // After the podium, the final ranking leads back to the menu.
    game.WaitFor("/HudCanvas/Hud/FinalRanking > Menu", 60);
    game.Click("/HudCanvas/Hud/FinalRanking > Menu");
    game.WaitForValue("AppStateManager.CurrentState", "Home", 60);
    game.WaitUntilGone("Connecting");
    game.Screenshot("home-again");

    // Without the game server the search ends with its message, and the next one, once it is back, finds a match.
    OpenPreBattle(game);
    backend.Admin("fix-matches TeamDeathMatch harbour");
    backend.Process().Kill();
    PressBattle(game, "advice-again");
    game.WaitFor("Could not find a match.*", 30);
    backend.Restart();
    game.WaitUntilGone("Connecting", 60);
    game.WaitUntilGone("Reconnecting", 60);
    game.Screenshot("no-server");
    game.Click("/ConnectionPopup");
    game.WaitForValue("AppStateManager.CurrentState", "PreBattle");
    PressBattle(game, "advice-third");
    game.WaitForValue("MatchManager.State", "Running", 60);
}
