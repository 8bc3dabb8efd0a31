#include "support/Pilot.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

namespace {

using Engine::Key;

const std::string Enemy = "/PlayerController[IsBot=true]";

/// Keeps the crosshair on the chest of the nearest enemy until the lesson tells what comes next.
void ShootDown(DrivenGame& game, Pilot& pilot, std::string_view next) {
    pilot.Track(
        "an enemy is down", [&] { return game.Find(Enemy).position + Vector3{0, 1.2f, 0}; },
        [&] { return game.Shows(next); }, 60);
    pilot.LetGoOfAim();
}

} // namespace

TEST(Journey, FirstRun) {
    TestBackend backend;
    DrivenGame game({.backend = backend.PublicFolder()});
    Pilot pilot(game);

    game.WaitFor("DEPLOYING", 90);
    game.WaitUntilGone("DEPLOYING");
    game.Play(1.5);
    game.Screenshot("fly-in");
    game.WaitFor("WELCOME TO *");
    game.Play(0.5);
    game.Screenshot("welcome");
    game.WaitFor("MOVE THE MOUSE TO LOOK AROUND");
    game.Screenshot("look");
    game.WaitFor("WALK WITH W A S D");
    game.Screenshot("move");
    game.Hold(Key::W, 0.8);

    game.WaitFor("Got it");
    game.Screenshot("auto-shoot");
    game.Click("Got it");
    game.WaitFor("DEFEAT THE ENEMY");
    game.Screenshot("first-enemy");
    ShootDown(game, pilot, "WALK TO THE MARKED AREA");

    // A client killed in the middle of the lesson starts it again: only its end counts.
    game.Kill();
    game.Restart();
    game.WaitFor("WELCOME TO *", 90);
    game.WaitFor("WALK WITH W A S D");
    game.Hold(Key::W, 0.8);
    game.WaitFor("Got it");
    game.Click("Got it");
    game.WaitFor("DEFEAT THE ENEMY");
    ShootDown(game, pilot, "WALK TO THE MARKED AREA");
    game.Screenshot("area");
    pilot.WalkTo({-20, 0, 13.5});
    pilot.Move({});

    game.WaitFor("Got it");
    game.Screenshot("tap-to-shoot");
    game.Click("Got it");
    game.WaitFor("AIM AT THE ENEMY AND HOLD SPACE TO SHOOT");
    game.Screenshot("second-enemy");
    game.KeyDown(Key::Space);
    ShootDown(game, pilot, "HOW DO YOU WANT TO SHOOT?");
    game.KeyUp(Key::Space);
    game.Screenshot("choose-mode");
    game.Click("AUTOMATICALLY");
    game.Play(0.2);
    game.Screenshot("container-enemy");

    // The ultimate charges at once, after the enemy by the containers; the lesson ends when it has been used.
    ShootDown(game, pilot, "Ultimate ready!");
    pilot.AimAt(Enemy, {0, 1.2f, 0});
    game.Screenshot("ultimate");
    game.Press(Key::X);
    game.WaitFor("VICTORY", 30);
    game.Play(0.5);
    game.Screenshot("victory");
    game.WaitForValue("AppStateManager.CurrentState", "Home", 60);
    game.WaitUntilGone("Connecting");
    game.Play(1.5);
    game.Screenshot("home");
    EXPECT_EQ(game.Count("/TutorialIntroScript"), 0);

    // The finished intro is the back end's to keep: a new start goes to the menu.
    game.Kill();
    game.Restart();
    game.WaitForValue("AppStateManager.CurrentState", "Home", 60);
    EXPECT_EQ(game.Count("/TutorialIntroScript"), 0);

    // The first battle starts from Home straight away, against bots on the first arena.
    game.Click("BATTLE");
    pilot.WaitUntilInControl(60);
    EXPECT_EQ(game.Count("/TutorialDirectorFirstBattle"), 1);
    game.Screenshot("first-battle");
    game.Play(12);
    game.Screenshot("first-battle-later");

    // Its step is done by now and kept: after a kill the Battle button opens the screen before a battle.
    game.Kill();
    game.Restart();
    game.WaitForValue("AppStateManager.CurrentState", "Home", 60);
    game.WaitUntilGone("Connecting");
    game.Click("BATTLE");
    game.WaitForValue("AppStateManager.CurrentState", "PreBattle");
    game.Play(1);
    game.Screenshot("pre-battle");
}
