#include "support/MenuJourney.h"

#include "support/TestBackend.h"

#include <functional>

namespace {

/// More than the cards of the largest chest: the taps stop as soon as the cards are through.
constexpr int MostTaps = 100;
/// Long enough for an upgrade's presentation to count every statistic up to its gain.
constexpr double StatisticsCountSeconds = 3.6;

/// Closes each game once its profile has loaded, has the back end skip the tutorial for `who` and grant what is
/// asked, and starts the games again on the home screen.
void SkipTutorial(const TestBackend& backend, const std::vector<DrivenGame*>& players,
                  const std::function<std::string()>& who, const std::vector<std::string>& grants, double deadline) {
    for (DrivenGame* player : players) {
        player->WaitForLog("Profile Loaded", deadline);
        player->Quit();
    }
    const std::string named = who();
    backend.Admin("skip-tutorial " + named);
    for (const std::string& grant : grants) backend.Admin("grant " + named + " " + grant);
    for (DrivenGame* player : players) {
        player->Restart();
        WaitForHome(*player, deadline);
    }
}

} // namespace

void WaitForHome(DrivenGame& game, double deadline) {
    game.WaitForValue("AppStateManager.CurrentState", "Home", deadline);
    game.WaitUntilGone("Connecting");
}

void ChooseLanguage(DrivenGame& game, const std::string& language) {
    game.Click("/MenuBar/Settings");
    game.Click(language);
    // The menu loads again, and the settings come back over it.
    game.WaitUntil(
        "the menu to load again", [&] { return game.Read<std::string>("AppStateManager.CurrentState") != "Home"; }, 5);
    WaitForHome(game);
    game.WaitFor("/SettingsPopup/Language/Current > *" + language);
    game.Press(Engine::Key::Escape);
    game.WaitUntilGone("/SettingsPopup/Language/Current");
}

void CloseOffers(DrivenGame& game) {
    game.Play(1.5);
    while (game.Shows("/OfferPopup/Window")) {
        game.Click("/OfferPopup/Window/Top/Close");
        game.Play(0.5);
    }
}

void SettleAtHome(DrivenGame& game) {
    WaitForHome(game);
    CloseOffers(game);
}

void ReachHome(DrivenGame& game, const TestBackend& backend, const std::vector<std::string>& grants) {
    SkipTutorial(backend, {&game}, [] { return "all"; }, grants, DrivenGame::DefaultDeadline);
}

void ReachHome(const TestBackend& backend, const std::vector<DrivenGame*>& players, double deadline,
               const std::vector<std::string>& grants) {
    SkipTutorial(backend, players, [] { return "all"; }, grants, deadline);
}

std::string ReachHomeAlone(DrivenGame& game, const TestBackend& backend, const std::vector<std::string>& grants,
                           double deadline) {
    std::string id;
    // The newest player is known once the game has closed, so that its account surely exists.
    SkipTutorial(backend, {&game}, [&] { return id = backend.PlayerIds().back(); }, grants, deadline);
    return id;
}

void ComeBackAfter(DrivenGame& game, const TestBackend& backend, const std::vector<std::string>& commands) {
    game.Quit();
    for (const std::string& command : commands) backend.Admin(command);
    game.Restart();
    SettleAtHome(game);
}

void BuyUpgrade(DrivenGame& game, const std::string& button, const std::string& presentation, const std::string& screen,
                const std::string& shot) {
    game.Click(button);
    game.WaitForValue("AppStateManager.CurrentState", presentation);
    game.Play(StatisticsCountSeconds);
    game.Screenshot(shot);
    game.WaitForValue("AppStateManager.CurrentState", screen, 10);
}

void TapThroughTheCards(DrivenGame& game, const std::string& shot) {
    game.WaitForValue("BoxResult.CurrentAnimationState", "Looping", 20);
    game.Play(1.6);
    game.Screenshot(shot + "-card");
    game.Click("/ChestOpening/Content/Tap");
    game.Play(1.2);
    game.Screenshot(shot + "-second-card");
    for (int tap = 0; tap < MostTaps && game.Read<std::string>("BoxResult.CurrentAnimationState") == "Looping"; ++tap) {
        game.Click("/ChestOpening/Content/Tap");
        game.Play(0.2);
    }
    game.WaitForValue("BoxResult.CurrentAnimationState", "Idle");
    game.Play(1.5);
    game.Screenshot(shot + "-report");
    game.Click("/ChestOpening/Content/Tap");
}
