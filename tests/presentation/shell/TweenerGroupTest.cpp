/*
 * Checks how tweener groups take turns. Groups that are played together wait for one another, and
 * so does a backward play for the forward one of its own group. A group that is hidden or has no
 * tweeners must give up its turn, or those behind it would wait for good.
 */
#include "engine/ui/Tweener.h"
#include "presentation/shell/UITweenerGroup.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

/// Inactive, with one fade of half a second unless told otherwise.
Ref<UITweenerGroup> MakeGroup(bool withTweener = true) {
    const auto object = SceneObject::Create("Group");
    object->SetActive(false);
    if (withTweener) object->AddComponent<TweenAlpha>()->SetDuration(0.5f);
    return object->AddComponent<UITweenerGroup>();
}

bool PlayToEnd(Ref<UITweenerGroup> group) {
    return StepUntil([group] { return !group->ActiveTweeners(); });
}

} // namespace

TEST(TweenerGroup, GroupsThatComeUpTogetherPlayOneAfterTheOther) {
    const auto first = MakeGroup(), second = MakeGroup();
    first->Play();
    second->Play();
    StepFrames(2);
    EXPECT_FALSE(second->ActiveTweeners());
    ASSERT_TRUE(PlayToEnd(first));
    StepFrames(2);
    EXPECT_TRUE(second->ActiveTweeners());
}

TEST(TweenerGroup, ABackwardPlayWaitsForTheForwardOneAndThenHides) {
    const auto group = MakeGroup();
    group->Play();
    group->PlayBackward();
    // The forward fade ends at 0.5 seconds and the backward one at about 1, so at 0.8 the object
    // is still up. Had both started at once, it would be hidden already.
    StepSeconds(0.8);
    EXPECT_TRUE(group->GetObject().ActiveSelf());
    EXPECT_TRUE(StepUntil([group] { return !group->GetObject().ActiveSelf(); }));
}

TEST(TweenerGroup, AGroupThatIsHiddenOrEmptyBlocksNobody) {
    const auto hidden = MakeGroup(), interrupted = MakeGroup();
    hidden->Play();
    interrupted->Play();
    // Hidden while the other group still has its turn, so it leaves from the waiting line rather
    // than from a running fade.
    interrupted->GetObject().SetActive(false);
    hidden->GetObject().SetActive(false);
    MakeGroup(false)->Play();

    hidden->Play();
    // Checked without stepping a frame: nobody else holds the turn, so the play starts at once.
    EXPECT_TRUE(hidden->ActiveTweeners());
    interrupted->Play();
    // This one has to wait until the other group's fade is over.
    EXPECT_TRUE(StepUntil([interrupted] { return interrupted->ActiveTweeners(); }));
}
