/*
 * Tests animation from single tracks up to whole animator graphs, mostly on small YAML content
 * written for the test. Instantiating that content gives an object tree; Play, triggers and
 * parameters choose states, and Update or stepped frames move time on and pose the children. The
 * probe component receives clip events and animated values, so tests can see what was called or
 * written. Where exact times matter, a test enters the state first, by a step of 0 or by Play at a
 * set time, and then moves on by known amounts.
 */
#include "base/Fields.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorGraph.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/animation/PoseMixer.h"
#include "engine/assets/Resources.h"
#include "engine/math/Color.h"
#include "support/EngineTest.h"

#include <bit>

using namespace Engine;
using testing::ElementsAre;
using testing::HasSubstr;

class AnimationProbe final : public Component {
    ENGINE_COMPONENT(AnimationProbe)

public:
    float Fill() const { return fill; }
    void SetFill(float value) { fill = value, ++writes; }
    void Hear(const std::string& text) { heard.push_back(text); }
    void Vanish() { DestroyNow(GetObject()); }

    Color color;
    float fill = 0;
    int writes = 0;
    std::vector<std::string> heard;
};
DESCRIBE(AnimationProbe, FIELDS(color), PROPERTIES(Fill), METHODS(Hear, Vanish), ADDED_BY_CODE)

namespace {

// Arm rests at z 1, so an offset, which adds to the rest position, can be told from an absolute
// position. `Hit` can be entered from any Base state. Upper starts without weight and may drive
// just Tip, although its Flinch clip also scales Arm.
const char* const Machine = R"(
name: Machine
AnimationProbe: {}
children: [{name: Arm, position: [0, 0, 1], children: [{name: Tip}]}]
Animator:
  graph:
    floats: {X: 0, Y: 0}
    bools: {Walking: false}
    triggers: [Hit]
    layers:
      Base:
        fromAny: [{to: Hit, when: Hit}]
        states:
          Rest: {transitions: [{to: Walk, when: Walking and X > -5}]}
          Hit:
            clip:
              tracks: {Arm: {offset: {0: 0, 1: [4, 0, 0], ease: Linear}}}
              events: [{at: 0, call: Hear, text: start}, {at: 1, call: Hear, text: end}]
            transitions: [{to: Rest, after: 1, fade: 0.5}]
          Walk:
            blendX: X
            blendY: Y
            blend:
              - {at: [0, 0], clip: {loop: true, tracks: {Tip: {position: 0}}}}
              - {at: [1, 0], clip: {loop: true, length: 1, tracks: {Tip: {position: [1, 0, 0]}}, events: [{at: 0.5, call: Hear, text: step}]}}
              - {at: [0, 1], clip: {loop: true, length: 1, tracks: {Tip: {position: [0, 1, 0]}}, events: [{at: 0.5, call: Hear, text: step}]}}
      Upper:
        weight: 0
        mask: [Tip]
        states:
          Wait: {tag: Free, transitions: [{to: Flinch, when: Hit}]}
          Flinch: {clip: {tracks: {Arm: {scale: 9}, Tip: {scale: 3}}}}
)";

class AnimatorTest : public testing::Test {
protected:
    void SetUp() override {
        UseContent({{"machine.yaml", Machine},
                    {"other.yaml", "{asset: AnimatorGraph, triggers: [Hit], layers: {Main: {states: {A: {transitions: "
                                   "[{to: B, when: Hit}]}, B: {}}}}}"}});
        animator = Instantiate(Resources::Load<Animator>("machine"));
        probe = animator->GetComponent<AnimationProbe>();
        arm = animator->GetObject().Find("Arm");
        tip = arm->Find("Tip");
    }

    Ref<Animator> animator;
    Ref<AnimationProbe> probe;
    Ref<SceneObject> arm, tip;
};

Ref<SceneObject> Make(const std::string& text) {
    UseContent({{"thing.yaml", text}});
    return Instantiate(Resources::Load<SceneObject>("thing"));
}

} // namespace

TEST_F(AnimatorTest, ATriggeredClipPlaysOutFadesAndLeavesItsValuesToCode) {
    animator->SetTrigger("Hit");
    // A step of 0 takes the transition without using up time, so after the next step the clip is
    // at exactly 0.5 and the offset is half of 4.
    animator->Update(0);
    animator->Update(0.5f);
    EXPECT_TRUE(arm->LocalPosition().IsNear({2, 0, 1}));

    // Reaches the clip's end at 1, where the transition to Rest starts. Another 0.25 is half of
    // the 0.5 fade, so the offset is 2 again, this time on its way out. The state name is already
    // that of the target.
    animator->Update(0.5f);
    animator->Update(0.25f);
    EXPECT_EQ(animator->StateName(), "Rest");
    EXPECT_TRUE(arm->LocalPosition().IsNear({2, 0, 1}));
    EXPECT_THAT(probe->heard, ElementsAre("start", "end"));

    StepSeconds(0.5);
    EXPECT_TRUE(arm->LocalPosition().IsNear({0, 0, 1}));
    // The fade is over and Rest has no clip, so a position set by code must survive the next
    // frame.
    arm->SetLocalPosition({7, 7, 7});
    StepFrames();
    EXPECT_EQ(arm->LocalPosition().x, 7);
}

TEST_F(AnimatorTest, EveryLayerSeesATriggerAndAMaskedLayerBlendsByItsWeight) {
    EXPECT_TRUE(animator->StateHasTag(1, AnimatorHash("Free")));
    animator->SetLayerWeight(1, 0.5f);
    animator->SetTrigger("Hit");
    StepFrames();
    EXPECT_EQ(animator->StateName(0), "Hit");
    EXPECT_FALSE(animator->StateHasTag(1, "Free"));
    EXPECT_FALSE(animator->GetBool("Hit"));
    // Tip goes half the way from 1 to 3. Arm would come to 5 by the same sum from 9, but the mask
    // keeps the layer off it.
    EXPECT_FLOAT_EQ(tip->LocalScale().x, 2);
    EXPECT_FLOAT_EQ(arm->LocalScale().x, 1);
}

TEST_F(AnimatorTest, ABlendMixesItsClipsButSendsEachEventOnce) {
    animator->SetBool("Walking", true);
    animator->SetFloat("X", 0.25f);
    StepFrames();
    EXPECT_TRUE(tip->LocalPosition().IsNear({0.25f, 0, 0}));

    animator->SetFloat("X", 1);
    animator->SetFloat("Y", 1);
    // The position [1, 1] is as near to one moving clip as to the other, so each gets half. In
    // 2.75 seconds the one-second loop passes 0.5 three times; both clips have a step there, yet
    // three are heard and not six.
    animator->Update(2.75f);
    EXPECT_TRUE(tip->LocalPosition().IsNear({0.5f, 0.5f, 0}));
    EXPECT_THAT(probe->heard, ElementsAre("step", "step", "step"));
}

// A state's progress runs at its clips' pace, which follows its blend position and its speed parameter from step to
// step: a pace kept from before either changed would end the state late.
TEST(AnimatorPace, FollowsTheBlendPositionAndTheSpeedParameterAtEachStep) {
    UseContent({{"pacer.yaml", R"(
name: Pacer
children: [{name: Arm}]
Animator:
  graph:
    floats: {X: 0, Pace: 1}
    layers:
      Base:
        states:
          Walk:
            blendX: X
            speedParameter: Pace
            blend:
              - {at: [0, 0], clip: {length: 4, tracks: {Arm: {position: 0}}}}
              - {at: [1, 0], clip: {length: 1, tracks: {Arm: {position: [1, 0, 0]}}}}
            transitions: [{to: Done, after: 1}]
          Done: {}
)"}});
    struct Case {
        const char* parameter;
        float value;
        /// What is left of the state after its first second, at the new pace.
        float secondsLeft;
    };
    // The first second is a quarter of the 4-second clip. With X at 1 the clip lasts 1 second,
    // which leaves 0.75. With Pace at 3 it lasts 4/3 seconds, and three quarters of that is 1.
    for (const auto& [parameter, value, secondsLeft] : {Case{"X", 1, 0.75f}, Case{"Pace", 3, 1}}) {
        SCOPED_TRACE(parameter);
        const Ref<Animator> animator = Instantiate(Resources::Load<Animator>("pacer"));
        animator->Update(0);
        animator->Update(1);
        animator->SetFloat(parameter, value);
        animator->Update(secondsLeft - 0.25f);
        EXPECT_EQ(animator->StateName(), "Walk");
        animator->Update(0.25f);
        EXPECT_EQ(animator->StateName(), "Done");
    }
}

// Whether a transition's condition holds is read again after any change of a parameter, though the state stays:
// a trigger that another layer used, or a value set.
TEST(AnimatorTransitions, FollowTheirConditionsWhileTheStateWaits) {
    UseContent({{"gate.yaml", R"(
name: Gate
children: [{name: Arm}]
Animator:
  graph:
    floats: {Speed: 0}
    bools: {Go: false}
    triggers: [Kick]
    layers:
      Base:
        states:
          Wait:
            clip: {length: 1, tracks: {Arm: {position: 0}}}
            transitions: [{to: Kicked, when: Kick, after: 0.5}, {to: Gone, when: Go and Speed > 1, after: 0.5}]
          Kicked: {}
          Gone: {}
      Upper:
        weight: 0
        states:
          Idle: {transitions: [{to: Flinch, when: Kick}]}
          Flinch: {}
)"}});
    const Ref<Animator> animator = Instantiate(Resources::Load<Animator>("gate"));
    animator->Update(0);
    animator->SetTrigger("Kick");
    animator->Update(0.25f);
    EXPECT_EQ(animator->StateName(1), "Flinch");
    EXPECT_EQ(animator->StateName(), "Wait") << "its wait is not over";
    // Upper used the trigger at once, while Base had to wait for half of its one-second clip. At
    // 0.75 that wait is over but the trigger is gone, so Base must not act on what it found while
    // the trigger was set.
    animator->Update(0.5f);
    EXPECT_EQ(animator->StateName(), "Wait") << "the other layer used the trigger";

    animator->SetBool("Go", true);
    animator->SetFloat("Speed", 0.5f);
    animator->Update(0);
    EXPECT_EQ(animator->StateName(), "Wait");
    animator->SetFloat("Speed", 2);
    animator->Update(0);
    EXPECT_EQ(animator->StateName(), "Gone");
}

TEST_F(AnimatorTest, DisablingFreezesAndDeactivatingRewinds) {
    // Starting at 0.5 skips the event at 0, and the first frame poses that very time, so x is half
    // of 4. Once disabled, the clip does not go on to its end event either.
    animator->Play("Hit", 0.5f);
    StepFrames();
    animator->SetEnabled(false);
    StepSeconds(2);
    EXPECT_EQ(arm->LocalPosition().x, 2);
    EXPECT_TRUE(probe->heard.empty());

    animator->GetObject().SetActive(false);
    StepFrames();
    // Set while inactive, and must still hold afterwards: the graph begins again at Rest and goes
    // straight on to Walk, and the offset is gone from Arm.
    animator->SetBool("Walking", true);
    animator->GetObject().SetActive(true);
    animator->SetEnabled(true);
    StepFrames();
    EXPECT_EQ(animator->StateName(), "Walk");
    EXPECT_EQ(arm->LocalPosition().x, 0);
}

TEST_F(AnimatorTest, SwappingTheGraphKeepsAPendingTriggerAndRestoresThePose) {
    animator->Play("Hit", 0.5f);
    StepFrames();
    // No step is made between this and the new graph, so the trigger must be carried over by its
    // name, which both graphs declare. The other graph has no clip for Arm, which goes back to its
    // rest.
    animator->SetTrigger("Hit");
    animator->SetGraph(Resources::Load<AnimatorGraph>("other"));
    StepFrames();
    EXPECT_EQ(animator->StateName(), "B");
    EXPECT_EQ(arm->LocalPosition().x, 0);
}

TEST_F(AnimatorTest, HeadlessKeepsStatesAndEventsWithoutPosing) {
    // Nothing is drawn in this test, so no pose is applied, but time still runs and the events are
    // sent. The two waits make 1.1 seconds, just past the end event at 1.
    animator->SetPosing(Posing::WhenDrawn);
    animator->Play("Hit");
    StepSeconds(0.5);
    EXPECT_EQ(arm->LocalPosition().x, 0);
    StepSeconds(0.6);
    EXPECT_THAT(probe->heard, ElementsAre("start", "end"));
}

TEST_F(AnimatorTest, ClipsFindTheirTargetsAgainWhenTheTreeChanges) {
    animator->Play("Hit", 0.5f);
    StepFrames();
    ASSERT_TRUE(arm->LocalPosition().IsNear({2, 0, 1}));

    // A renamed object is no longer the track's target, and one that takes its name is.
    arm->SetName("Elbow");
    const Ref<SceneObject> renamed = SceneObject::Create("Arm", animator->GetObject());
    animator->Play("Hit", 0.25f);
    StepFrames();
    EXPECT_TRUE(renamed->LocalPosition().IsNear({1, 0, 0}));
    EXPECT_TRUE(arm->LocalPosition().IsNear({0, 0, 1}));

    // So is one that moves in from elsewhere, once the first is gone.
    Destroy(renamed);
    StepFrames();
    const Ref<SceneObject> moved = SceneObject::Create("Arm");
    moved->SetLocalPosition({0, 5, 0});
    // Keeps the local position with y 5, which becomes the rest that the offset is added to.
    moved->SetParent(animator->GetObject(), Keep::LocalPose);
    animator->Play("Hit", 0.5f);
    StepFrames();
    EXPECT_TRUE(moved->LocalPosition().IsNear({2, 5, 0}));
}

namespace {

const char* const Clips = R"(
assets:
  slide: {asset: AnimationClip, tracks: {A: {position: {0: 0, 1: [1, 0, 0], 2: [1, 2, 0], ease: Linear}}}}
  turn: {asset: AnimationClip, tracks: {B: {rotation: {0: [0, 10, 0], 1: [0, 50, 0], 2: [0, -0.0, 0], ease: Step}}}}
  lift: {asset: AnimationClip, tracks: {A: {position: [0, 5, 0]}}}
)";

/// A root with children A and B, and the three clips above.
class PoseMixerTest : public testing::Test {
protected:
    void SetUp() override {
        UseContent({{"clips.yaml", Clips}});
        a = SceneObject::Create("A", root);
        b = SceneObject::Create("B", root);
        b->SetLocalRotation(Quaternion::Euler({0, 0, 20}));
    }
    Ref<const AnimationClip> Clip(const char* name) {
        return Resources::Load<AnimationClip>("clips/" + std::string(name));
    }
    // Poses one layer of clips, all at full weight. The mixer stays the same between calls, so
    // what it keeps from one pose meets the next, which may have other clips or another order.
    void Pose(std::initializer_list<std::pair<const char*, float>> clips) {
        for (const auto& [name, time] : clips) mixer.Add(*root, *Clip(name), time, 1);
        mixer.EndLayer(1);
        mixer.Apply();
    }

    Ref<SceneObject> root = SceneObject::Create("Root");
    Ref<SceneObject> a, b;
    PoseMixer mixer;
};

// Gives the bits for comparison, since == takes 0 and -0 for equal and a NaN for unequal to
// itself.
template <class T> auto Bits(T value) {
    return std::bit_cast<std::array<uint32_t, sizeof(T) / 4>>(value);
}

} // namespace

TEST_F(PoseMixerTest, AClipInAnotherPlaceOfTheOrderFindsItsOwnTargets) {
    // Each row is one pose: the clips added and what A and B then hold.
    struct Row {
        std::initializer_list<std::pair<const char*, float>> clips;
        Vector3 a;
        // A yaw of 0 means that no clip drives B, so no row may use the turn clip's last key,
        // whose yaw is 0 too.
        float bYaw;
    };
    const Row rows[] = {
        {{{"slide", 0.5f}, {"turn", 0.5f}}, {0.5f, 0, 0}, 10},
        {{{"turn", 1.5f}, {"slide", 1.5f}}, {1, 1, 0}, 50},
        {{{"lift", 0}}, {0, 5, 0}, 0},
        {{{"turn", 0.5f}}, {0, 0, 0}, 10},
        {{{"slide", 2}, {"turn", 1.5f}}, {1, 2, 0}, 50},
    };
    for (const Row& row : rows) {
        Pose(row.clips);
        EXPECT_TRUE(a->LocalPosition().IsNear(row.a)) << row.a.x << " " << row.a.y;
        // Where no clip drives B, it is back at rest.
        const Quaternion expected = row.bYaw != 0 ? Quaternion::Euler({0, row.bYaw, 0}) : Quaternion::Euler({0, 0, 20});
        EXPECT_LT(Quaternion::Angle(b->LocalRotation(), expected), 1e-3f) << row.bYaw;
    }
}

TEST_F(PoseMixerTest, AHeldRotationFollowsEachNewKey) {
    // Stays on a key, moves to the next, passes the end, jumps back and then skips a key. At 2.5
    // the key is no rotation at all, which must still replace B's rest of 20 degrees.
    for (const float time : {0.5f, 0.7f, 1.5f, 2.5f, 0.2f, 2.5f}) {
        Pose({{"turn", time}});
        const Vector3 degrees = Clip("turn")->Tracks()[0].ValueAt(time).Xyz();
        EXPECT_LT(Quaternion::Angle(b->LocalRotation(), Quaternion::Euler(degrees)), 1e-3f) << time;
    }
}

TEST(AnimationTrack, ARememberedKeyGivesWhatASearchGives) {
    AnimationTrack track;
    track.ease = KeyEase::Linear;
    track.keys = {{0, {0}}, {1, {10}}, {1.5f, {4}}, {3, {8}}};
    size_t near = 0;
    // Forwards, held, backwards, past either end, exactly on keys, and a time that is not a number.
    for (const float time :
         {0.2f, 0.9f, 1.0f, 1.0f, 1.2f, 2.9f, 3.0f, 7.0f, 0.5f, -1.0f, 1.5f, 0.0f, 2.0f, std::nanf(""), 1.25f}) {
        const Vector4 searched = track.ValueAt(time), remembered = track.ValueAt(time, near);
        EXPECT_EQ(Bits(remembered.x), Bits(searched.x)) << time;
    }
    // There are just four keys, so 99 points past them and must not be used as it is. Time 1.25 is
    // halfway from 10 to 4, which gives 7.
    near = 99;
    EXPECT_EQ(track.ValueAt(1.25f, near).x, track.ValueAt(1.25f).x);
}

TEST_F(AnimatorTest, AClipPlayedBackwardsPosesEachEarlierTime) {
    animator->Play("Hit", 0.75f);
    StepFrames();
    ASSERT_TRUE(arm->LocalPosition().IsNear({3, 0, 1}));
    animator->SetSpeed(-1);
    // Goes back from 0.75 to 0.5 and then to 0. The offset is 4 times the time, so x goes from 3
    // to 2 to 0.
    animator->Update(0.25f);
    EXPECT_TRUE(arm->LocalPosition().IsNear({2, 0, 1}));
    animator->Update(0.5f);
    EXPECT_TRUE(arm->LocalPosition().IsNear({0, 0, 1}));
}

TEST(SceneObjectPose, SettingAPoseAtOnceEqualsPositionThenRotationAndMovesWhatIsBelow) {
    const auto parent = SceneObject::Create("Parent");
    parent->SetPose({1, 2, 3}, Quaternion::Euler({0, 90, 0}));
    const auto once = SceneObject::Create("Once", parent), twice = SceneObject::Create("Twice", parent);
    const auto child = SceneObject::Create("Child", once);
    child->SetLocalPosition({0, 0, 1});
    struct Case {
        Vector3 position;
        Quaternion rotation;
    };
    // New parts, a position unchanged but for the sign of a zero, and a rotation that has drifted.
    const Case cases[] = {{{4, 5, 6}, Quaternion::Euler({10, 20, 30})},
                          {{4, 5, 6}, Quaternion::Euler({10, 20, 30})},
                          {{-0.0f, 5, 6}, Quaternion::Euler({0, 45, 0})},
                          {{0, 5, 6}, {0.1f, 0.2f, 0.3f, 0.9f}}};
    for (const Case& each : cases) {
        once->SetPose(each.position, each.rotation);
        twice->SetPosition(each.position);
        twice->SetRotation(each.rotation);
        // The bits must agree, the sign of a zero included. The last rotation has a squared length
        // of 0.95, so both ways must also treat a quaternion off unit length alike.
        EXPECT_EQ(Bits(once->LocalPosition()), Bits(twice->LocalPosition()));
        EXPECT_EQ(Bits(once->LocalRotation()), Bits(twice->LocalRotation()));
        EXPECT_TRUE(child->Position().IsNear(once->TransformPoint({0, 0, 1})));
    }
    // The child follows when the parent's parent moves.
    const Vector3 before = child->Position();
    parent->SetPose({0, 0, 0}, Quaternion::Identity);
    EXPECT_FALSE(child->Position().IsNear(before));
    EXPECT_TRUE(child->Position().IsNear(once->TransformPoint({0, 0, 1})));
}

TEST(ClipPlayer, DrivesPropertiesAndFieldsWithoutOvershootOrNeedlessWrites) {
    const auto probe = Make(R"(
AnimationProbe: {}
ClipPlayer:
  clip: {length: 2, tracks: {.: {AnimationProbe.fill: {0: 0, 0.1: 0.95, 1: 1}, AnimationProbe.color: {0: "#000", 1: "#f00"}}}}
)")
                           ->GetComponent<AnimationProbe>();
    // The keys climb steeply to 0.95 at 0.1 and leave 0.05 for the rest, where a smooth curve
    // could shoot past 1. The limit is checked in each frame because an overshoot would be gone by
    // the end.
    for (int frame = 0; frame < 55; ++frame) {
        StepFrames();
        ASSERT_LE(probe->fill, 1);
    }
    EXPECT_EQ(probe->color, Color::Red);
    // The last key is at 1 but the clip lasts 2 seconds, so it plays on for a while with a
    // constant value, which must cause no further writes.
    const int writes = probe->writes;
    StepSeconds(1);
    EXPECT_EQ(probe->writes, writes);
    EXPECT_FALSE(probe->GetComponent<ClipPlayer>()->IsPlaying());
}

TEST(ClipPlayer, AnEventMayDestroyThePlayer) {
    const auto thing =
        Make("{AnimationProbe: {}, ClipPlayer: {clip: {events: [{at: 0.1, call: Vanish}, {at: 0.1, call: Hear}]}}}");
    // Both events are due at the same time. Vanish comes first and destroys the object at once, so
    // delivery must cope with its player being gone before Hear.
    StepSeconds(0.2);
    EXPECT_FALSE(thing);
}

TEST(AnimationContent, LooseEndsFailThePack) {
    // Pairs content with a part of the message it must cause: an absent child, an unknown
    // property, keys out of order, a method that is not there, an absent state, an undeclared
    // parameter and a malformed condition.
    const std::pair<const char*, const char*> cases[] = {
        {"ClipPlayer: {clip: {tracks: {Nobody: {scale: 2}}}}", "Nobody"},
        {"ClipPlayer: {clip: {tracks: {.: {ClipPlayer.volume: 2}}}}", "ClipPlayer.volume"},
        {"ClipPlayer: {clip: {tracks: {.: {scale: {1: 2, 0.5: 3}}}}}", "not a time after"},
        {"ClipPlayer: {clip: {events: [{call: Missing}]}}", "animation event 'Missing'"},
        {"Animator: {graph: {layers: {L: {states: {A: {transitions: [{to: Z}]}}}}}}", "state 'Z'"},
        {"Animator: {graph: {layers: {L: {states: {A: {transitions: [{to: A, when: Go}]}}}}}}", "parameter 'Go'"},
        {"Animator: {graph: {layers: {L: {states: {A: {transitions: [{to: A, when: X = 1}]}}}}}}", "a condition is"},
    };
    for (const auto& [text, problem] : cases)
        EXPECT_THAT(ContentProblems({{"a.yaml", text}}), HasSubstr(problem)) << text;
}
