/*
 * Fires animator triggers in a single scene and judges each animation by the height of one model
 * part, with screenshots before and after.
 */
#include "support/DrivenGame.h"

TEST(Journey, ModelGallery) {
    DrivenGame game({.scene = "ModelGallery"});
    game.Play(0.5);
    game.Screenshot("at-rest");

    const auto magazineHeight = [&] { return game.Find("/Arms/MagazineRight").position.y; };
    // Read before the trigger, since both waits below compare with this height: out is more than
    // 0.2 under it, back is strictly above it, not level.
    const float loaded = magazineHeight();
    game.Call("/Arms:Animator.Trigger", {"reload"});
    game.WaitUntil("the magazine is out", [&] { return magazineHeight() < loaded - 0.2f; }, 2);
    game.WaitUntil("the magazine is back", [&] { return magazineHeight() > loaded; }, 2);

    game.Call("/Heroes/rockets:Animator.Trigger", {"Died"});
    game.WaitUntil("the hero is down", [&] { return game.Find("/Heroes/rockets/Head").position.y < 0.5f; }, 2);
    game.Resize(2340, 1080);
    game.Screenshot("wide");
}
