#include "support/MatchJourney.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

namespace {

const std::string Me = std::string(LocalPlayer) + ":PlayerController.";

} // namespace

TEST(Journey, HudModes) {
    DrivenGame game({.scene = "Sandbox"});
    StartOfflineMatch(game, {.mode = GameMode::Domination, .map = "relay", .matchTime = 60});
    game.Screenshot("spawn-screen");
    Deploy(game);
    game.Play(2);
    game.Screenshot("domination");
}
