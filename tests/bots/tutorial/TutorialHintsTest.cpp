/*
 * Checks two on-screen aids of the tutorial, each built from a small scene written as YAML in the
 * test. The message panel swaps an open mark for a done mark as its steps are completed. The thumb
 * shows or hides its hand depending on whether the main camera sees the target, so its test moves
 * the target and lets frames pass before looking.
 */
#include "bots/tutorial/TutorialHints.h"

#include "engine/assets/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(TutorialMessage, ShowsItsTextInCapitalsAndCompletesOnlyStepsItHas) {
    UseContent({{"panel.yaml", R"(
name: Panel
TutorialMessage:
  message: ./Text
  steps: [{incomplete: ./Open, complete: ./Done}]
children:
  - {name: Text, Label: {}}
  - {name: Open}
  - {name: Done}
)"}});
    const Ref<SceneObject> panel = Instantiate(Resources::Load<SceneObject>("panel"));
    const Ref<TutorialMessage> message = panel->GetComponent<TutorialMessage>();
    EXPECT_TRUE(panel->Find("Open")->ActiveSelf());
    EXPECT_FALSE(panel->Find("Done")->ActiveSelf());

    // The accented letter shows that capitals are made for more than the ASCII letters.
    message->SetMessage("walk to the área");
    EXPECT_EQ(panel->Find("Text")->GetComponent<Label>()->Text(), "WALK TO THE ÁREA");
    // The panel has a single step, index 0, so completing index 1 must change nothing.
    message->CompleteStep(1);
    EXPECT_TRUE(panel->Find("Open")->ActiveSelf());
    message->CompleteStep(0);
    EXPECT_FALSE(panel->Find("Open")->ActiveSelf());
    EXPECT_TRUE(panel->Find("Done")->ActiveSelf());
}

// The thumb hides while its target is in view, and starts its slide again each time the target leaves it.
TEST(HelperThumb, HidesWhileTheTargetIsInViewAndRestartsItsSlideWhenItLeaves) {
    UseContent({{"world.yaml", R"(
name: World
children:
  - {name: Eye, tag: MainCamera, Camera: {}}
  - {name: Target, position: [0, 0, 10], BoxCollider: {}}
  - name: Thumb
    HelperThumb: {tweenPosition: ./Hand, image: ./Hand, touchMotion: ./Hand/Motion}
    children:
      - name: Hand
        Image: {}
        TweenPosition: {from: [0, 0, 0], to: [200, 0, 0], duration: 1}
        children: [{name: Motion, active: false, Image: {}}]
)"}});
    const Ref<SceneObject> world = Instantiate(Resources::Load<SceneObject>("world"));
    const Ref<HelperThumb> thumb = world->Find("Thumb")->GetComponent<HelperThumb>();
    const Ref<Image> hand = world->Find("Thumb/Hand")->GetComponent<Image>();
    const Ref<SceneObject> target = world->Find("Target");
    // Stop switches the whole object off, and SetTarget below has to switch it on again. While the
    // target is in view only the hand's image is disabled, so the thumb itself stays active.
    thumb->Stop();
    EXPECT_FALSE(thumb->GetObject().ActiveSelf());
    thumb->SetTarget(target->GetComponent<Collider>());
    StepFrames(2);
    EXPECT_TRUE(thumb->GetObject().ActiveSelf());
    EXPECT_FALSE(hand->Enabled());

    // The eye stands at the origin and looks along positive z, so this puts the target behind it.
    target->SetPosition({0, 0, -10});
    // Half of the slide's one second, which leaves the hand well away from its start at zero.
    StepSeconds(0.5);
    EXPECT_TRUE(hand->Enabled());
    const Vector3 midway = hand->GetObject().LocalPosition();
    EXPECT_GT(midway.Length(), 1);

    target->SetPosition({0, 0, 10});
    StepFrames(2);
    target->SetPosition({0, 0, -10});
    StepFrames(1);
    // One frame into a new slide the hand is close to zero again; a slide that had merely gone on
    // would be at least as far as before.
    EXPECT_LT(hand->GetObject().LocalPosition().Length(), midway.Length()) << "the slide starts again";
}
