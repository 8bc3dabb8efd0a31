#include "support/MenuJourney.h"

#include "support/TestBackend.h"

namespace {

/// More than the cards of the largest chest: the taps stop as soon as the cards are through.
constexpr int MostTaps = 100;

} // namespace

void WaitForHome(DrivenGame& game) {
    game.WaitForValue("AppStateManager.CurrentState", "Home");
    game.WaitUntilGone("Connecting");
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
    game.WaitForLog("Profile Loaded");
    game.Quit();
    backend.Admin("skip-tutorial all");
    for (const std::string& grant : grants) backend.Admin("grant all " + grant);
    game.Restart();
    WaitForHome(game);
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
