#include "support/Pilot.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

using Engine::Key;

namespace {

/// Keeps the crosshair on a practice target, firing, until it is down.
void ShootTarget(DrivenGame& game, Pilot& pilot, const std::string& target) {
    const Vector3 drum = game.Find(target).position + Vector3{0, 1.35f, 0};
    game.KeyDown(Key::Space);
    pilot.Track("the target is down", [&] { return drum; }, [&] { return game.Count(target) == 0; }, 30);
    game.KeyUp(Key::Space);
    pilot.LetGoOfAim();
}

} // namespace

// The developers' conquest lesson: targets behind a gate, a teammate who leads, an enemy, and the area to take.
TEST(Journey, ConquestLesson) {
    TestBackend backend;
    DrivenGame game({.scene = "Lessons", .backend = backend.PublicFolder()});
    Pilot pilot(game);
    game.WaitForValue("DeveloperLogin.IsReady", true, 90);
    game.Click("Conquest lesson");
    game.WaitFor("WELCOME TO *", 90);
    game.Screenshot("welcome");
    game.WaitFor("WALK WITH W A S D");
    game.Hold(Key::W, 0.8);
    game.WaitFor("MOVE THE MOUSE TO LOOK AROUND");
    game.WaitFor("SHOOT THE TARGETS TO OPEN THE GATE", 10);
    game.Play(0.5);
    game.Screenshot("targets");
    for (const char* target : {"/Targets/One", "/Targets/Two", "/Targets/Three"}) ShootTarget(game, pilot, target);
    game.WaitFor("FOLLOW YOUR TEAMMATE", 10);
    game.Play(1);
    game.Screenshot("follow");
    EXPECT_EQ(game.Read<std::string>("/Gate/Panels:BoxCollider.Enabled"), "true");

    pilot.WalkAlong({{-18, 0, 8}, {-13, 0, 6}, {-9, 0, 3.5}});
    pilot.Move({});
    game.WaitFor("DEFEAT THE ENEMY", 30);
    game.Screenshot("enemy");
    game.KeyDown(Key::Space);
    pilot.Track(
        "the enemy is down",
        [&] { return game.Find("/PlayerController[IsBot=true][GetTeam=B]").position + Vector3{0, 1.2f, 0}; },
        [&] { return game.Shows("EXCELLENT!"); }, 60);
    game.KeyUp(Key::Space);
    pilot.LetGoOfAim();

    game.WaitFor("STEP INTO THE AREA", 10);
    pilot.WalkTo({0, 0, 0});
    pilot.Move({});
    game.WaitFor("STAY IN THE AREA TO TAKE IT", 10);
    game.Screenshot("area");
    game.WaitFor("Continue", 60);
    game.Play(0.5);
    game.Screenshot("done");
    game.Click("Continue");
    game.WaitForValue("AppStateManager.CurrentState", "Home", 60);
}
