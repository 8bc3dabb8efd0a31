/*
 * Runs scene changes as tasks, one hand-stepped frame at a time, and checks what the player would
 * see: the overlay, the loading indicator and the active scene. Start launches a change on the
 * changer and Finish steps frames until it ends. Whether a change succeeds, fails or is stopped,
 * the screen must be free again afterwards.
 */
#include "core/scenes/SceneChanger.h"

#include "core/scenes/ScreenOverlay.h"
#include "core/tasks/RoutineTask.h"
#include "engine/assets/Resources.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scenes.h"
#include "support/EngineTest.h"

using namespace Engine;
using AssetSystem::SceneAssetId;

namespace {

class SceneChanger : public testing::Test {
protected:
    void SetUp() override {
        UseContent(
            {{"a.yaml", "scene: A"}, {"b.yaml", "scene: B"}, {"empty.yaml", "scene: EmptyScene"}, {"changer.yaml", R"(
name: Changer
AssetManager: {}
SceneChanger: {screenOverlay: $Fade, loadingIndicator: $Indicator}
children: [{name: Fade, Image: {}, ScreenOverlay: {}}, {name: Indicator, active: false}])"}});
        changer = Instantiate(Resources::Load<Framework::SceneChanger>("changer"));
        // The changer has to survive the scene loads it carries out, or its own task would end
        // with the old scene.
        changer->GetObject().KeepAcrossScenes();
        overlay = changer->GetComponentInChildren<Framework::ScreenOverlay>();
    }

    Framework::TaskPtrOf<bool> Start(Framework::SceneChange change) {
        // The task runs on the changer itself, which is why StopAllRoutines on the changer stops
        // it.
        return Framework::StartTask(*changer, changer->ChangeScene(std::move(change)));
    }
    // False if the change does not end in the time StepUntil allows, as well as if it ends without
    // success.
    bool Finish(Framework::TaskPtrOf<bool> change) {
        return StepUntil([&] { return change->IsFinished(); }) && change->Result();
    }
    bool IsScreenFree() const {
        return overlay->GetColor().a == 0 && !changer->ShowLoadingIndicator() && !changer->ChangingScene();
    }

    Ref<Framework::SceneChanger> changer;
    Ref<Framework::ScreenOverlay> overlay;
};

} // namespace

TEST_F(SceneChanger, LoadsBehindABlackScreenAndFadesInAfterTheDelay) {
    std::vector<std::string> loaded;
    std::vector<float> progress;
    // The colour is checked inside the event, the moment a scene appears; after the change it
    // would be too late to tell.
    Scenes::Loaded().Add(changer.Get(), [&](Ref<Scene> scene, LoadMode) {
        loaded.push_back(scene->Name());
        EXPECT_EQ(overlay->GetColor(), Color::Black);
    });
    EXPECT_TRUE(Finish(Start({.scene = SceneAssetId("A"),
                              .loaded = [&] { loaded.push_back("callback"); },
                              .progress = [&](float value) { progress.push_back(value); },
                              .unloadCurrentFirst = true,
                              .fadeOutDelay = 2})));
    // Unloading the current scene first leads through EmptyScene, and the callback comes only
    // after the requested scene has loaded.
    EXPECT_THAT(loaded, testing::ElementsAre("EmptyScene", "A", "callback"));
    EXPECT_THAT(progress, testing::ElementsAre(SceneLoad::HeldProgress, 1));

    // The delay is 2 s: after 1.8 s the indicator must still show, and 1.6 s more, 3.4 s in all,
    // leaves time for the fade.
    StepSeconds(1.8);
    EXPECT_TRUE(changer->ShowLoadingIndicator());
    StepSeconds(1.6);
    EXPECT_TRUE(IsScreenFree());
}

TEST_F(SceneChanger, AFailedLoadClearsTheScreen) {
    // Read before the change, to show that a failed load leaves the priority as it found it.
    const auto priority = Resources::GetLoadingPriority();
    EXPECT_FALSE(Finish(Start({.scene = SceneAssetId("Nowhere"), .loaded = [] {}})));
    EXPECT_TRUE(IsScreenFree());
    EXPECT_EQ(Resources::GetLoadingPriority(), priority);
    EXPECT_TRUE(WasLogged("load faulted: "));
}

TEST_F(SceneChanger, ALoadStoppedAtAnyFrameLetsTheNextOneRun) {
    // Stops the load before its first stepped frame and then after one, two and three, to catch it
    // at different stages.
    for (int frames = 0; frames < 4; ++frames) {
        Start({.scene = SceneAssetId("A"), .loaded = [] {}, .fadeOut = false});
        StepFrames(frames);
        changer->StopAllRoutines();
        // No frame is stepped after the stop, so stopping must itself clear the screen and the
        // changing state.
        EXPECT_TRUE(IsScreenFree());
        // Succeeds only if the stopped load left nothing behind that blocks a new one.
        EXPECT_TRUE(Finish(Start({.scene = SceneAssetId("B"), .fadeOut = false, .fadeIn = false})));
        EXPECT_EQ(Scenes::Active().Name(), "B");
    }
}

TEST_F(SceneChanger, AFadeEndsOnItsColourHoweverSlowTheFrames) {
    // Steps of 0.3 s can overshoot the end of the fade, yet the last colour must be exactly black,
    // neither short of it nor beyond.
    const RoutineHandle fade = overlay->FadeToBlack();
    while (fade.IsRunning()) FrameLoop::Step(0.3);
    EXPECT_EQ(overlay->GetColor(), Color::Black);
}
