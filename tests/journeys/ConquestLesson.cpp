#include "support/Pilot.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

using Engine::Key;

namespace {

/// Keeps the crosshair on a practice target, firing, until it is down.
void ShootTarget(DrivenGame& game, Pilot& pilot, const std::string& target) {
    const Vector3 drum = game.Find(target).position + Vector3{0, 1.35f, 0};
    pilot.Track("the target is down", [&] { return drum; }, [&] { return game.Count(target) == 0; }, 30);
    pilot.LetGoOfAim();
}

} // namespace

// The developers' conquest lesson: targets behind a gate, a teammate who leads, an enemy, and the area to take. Played
// with the keys and the mouse, then by touch on a wide phone, where the lesson speaks of the stick and of dragging.
TEST(Journey, ConquestLesson) {
    TestBackend backend;
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "keyboard and mouse");
        DrivenGame game({.name = touch ? "touch" : "keyboard",
                         .scene = "Lessons",
                         .backend = backend.PublicFolder(),
                         .touch = touch,
                         .width = touch ? 2340 : 1280,
                         .height = touch ? 1080 : 720});
        Pilot pilot(game);
        game.WaitForValue("DeveloperLogin.IsReady", true, 90);
        game.Click("Conquest lesson");
        game.WaitFor("WELCOME TO *", 90);
        game.WaitUntilGone("/LoadingScreen", 20);
        game.Play(1); // the fade from the loading screen
        game.Screenshot("welcome");
        game.WaitFor(touch ? "MOVE WITH THE STICK" : "WALK WITH W A S D");
        game.Screenshot("move");
        pilot.Move({0, -1});
        game.Play(0.8);
        pilot.Move({});
        game.WaitFor(touch ? "DRAG TO LOOK AROUND" : "DRAG WITH THE MOUSE TO LOOK AROUND");
        game.Screenshot("look");
        game.WaitFor("SHOOT THE TARGETS TO OPEN THE GATE", 10);
        game.Play(0.5);
        game.Screenshot("targets");
        for (const char* target : {"/Targets/One", "/Targets/Two", "/Targets/Three"}) ShootTarget(game, pilot, target);
        game.WaitFor("FOLLOW YOUR TEAMMATE", 10);
        game.Play(1);
        game.Screenshot("follow");

        pilot.WalkAlong({{-22, 0, 0}, {-18, 0, -2}, {-14, 0, -5}, {-9, 0, -4}, {-5, 0, -2.5}});
        pilot.Move({});
        game.WaitFor("DEFEAT THE ENEMY", 30);
        game.Screenshot("enemy");
        pilot.Track(
            "the enemy is down",
            [&] { return game.Find("/PlayerController[GetTeam=B]").position + Vector3{0, 1.2f, 0}; },
            [&] { return game.Shows("EXCELLENT!"); }, 60);
        pilot.LetGoOfAim();

        // The route ends at the area's edge: a step in, and the teammate helps to hold it.
        pilot.WalkTo({0, 0, 0});
        pilot.Move({});
        game.Screenshot("area");
        game.WaitFor("Continue", 60);
        game.Play(0.5);
        game.Screenshot("done");
        game.Click("Continue");
        game.WaitForValue("AppStateManager.CurrentState", "Home", 60);
    }
}
