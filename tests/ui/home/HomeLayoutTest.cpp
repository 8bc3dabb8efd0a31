#include "app/App.h"
#include "base/ScopeExit.h"
#include "data/ContentKey.h"
#include "data/items/ChestDataItem.h"
#include "data/user/ChestInventory.h"
#include "data/user/PrivateProfile.h"
#include "engine/control/LayoutCheck.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/LayoutRect.h"
#include "support/OfflineMenu.h"
#include "ui/home/MenuScreen.h"

#include <gmock/gmock.h>

using namespace Engine;

namespace {

class HomeLayout : public OfflineMenu {};

/// The lowest screen row, in pixels from the bottom, that the stage's camera draws of the box.
float LowestOnScreen(const Camera& camera, const Bounds& box) {
    float lowest = std::numeric_limits<float>::max();
    for (const float x : {-1.0f, 1.0f})
        for (const float y : {-1.0f, 1.0f})
            for (const float z : {-1.0f, 1.0f})
                lowest = std::min(lowest, camera.WorldToScreen(box.center + box.extents * Vector3{x, y, z}).y);
    return lowest;
}

TEST_F(HomeLayout, TheHerosNameStandsBetweenThePlinthAndTheChestSlots) {
    const Ref<SceneObject> stage = MenuScene::Current()->GetObject();
    const Ref<Camera> camera = stage->Find("Camera")->GetComponent<Camera>();
    const Ref<Renderer> plinth = stage->Find("Plinth")->GetComponent<Renderer>();
    const Ref<SceneObject> name = Scenes::FindObject("Home/Content/Hero/HeroName");
    const Ref<SceneObject> slots = Scenes::FindObject("Home/Content/Chests");
    ASSERT_TRUE(name && slots);
    const ScopeExit restore{[] { Screen::SetSize(1280, 720); }};

    for (const auto& [width, height] : {std::pair{1280, 720}, {2340, 1080}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        Screen::SetSize(width, height);
        StepSeconds(1); // past the screen's slide-in
        const Rect label = LayoutRect::Of(*name).ScreenBounds();
        EXPECT_LE(label.Max().y, LowestOnScreen(*camera, plinth->WorldBounds()));
        EXPECT_GE(label.y, LayoutRect::Of(*slots).ScreenBounds().Max().y);
    }
}

// A crate that unlocks shows its time in minutes and seconds beside its price, which is "Free" for a tutorial's crate
// and for any crate in its last minutes: the two fit under it, uncut.
TEST_F(HomeLayout, AnUnlockingCratesTimeAndFreePriceFitTheirSlot) {
    User::ChestInventory& chests = App::PrivateUser()->GetChestInventory();
    const auto crate = chests.CreateChestItem(ContentKey::IdOf("chest/tutorial-first"));
    chests.AddChestToSlot(crate, 0);
    chests.StartUnlockingInternal(0);
    // Minutes and seconds, the widest time that a tutorial crate shows.
    crate->lockedUntil = App::UtcNow() + TimeSpan::FromSeconds(2 * 60 + 58);
    StepSeconds(3); // the crate lands in its slot
    const Ref<SceneObject> slot = Scenes::FindObject("Home/Content/Chests")->FindDescendant("Slot0");
    ASSERT_TRUE(slot && slot->Find("Opening/Bottom")->ActiveInHierarchy());
    EXPECT_THAT(LayoutCheck::Faults(), testing::Not(testing::Contains(testing::HasSubstr("Slot0"))));
}

} // namespace
