/*
 * Posts raw events to InputQueue, steps the frames and checks what Input reports after each step.
 * The queue does not hand over everything at once: an event that would hide an earlier one in the
 * same frame waits, with those behind it, for a later frame. So the tests count steps exactly, and
 * one step more or less would shift every expectation that follows.
 */
#include "engine/input/InputQueue.h"
#include "support/EngineTest.h"

using namespace Engine;

TEST(Input, AClickWithinOneFrameIsHeldThenReleasedWhereItHappened) {
    InputQueue::PostMouseMove({10, 20}, {});
    InputQueue::PostMouseButton(MouseButton::Left, true);
    InputQueue::PostMouseButton(MouseButton::Left, false);
    InputQueue::PostMouseMove({300, 20}, {290, 0});

    // The press and the release were posted together, yet each gets a frame, Began and then Ended.
    // The move to x 300 waits behind the release, so the pointer is still at (10, 20) in both.
    for (const TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended}) {
        StepFrames();
        EXPECT_EQ(Input::IsHeld(MouseButton::Left), phase == TouchPhase::Began);
        EXPECT_TRUE(Input::Touches().empty());
        ASSERT_EQ(Input::TouchesOrMouse().size(), 1u);
        EXPECT_EQ(Input::TouchesOrMouse()[0].phase, phase);
        EXPECT_EQ(Input::MousePosition(), Vector2(10, 20));
    }
    StepFrames();
    EXPECT_TRUE(Input::TouchesOrMouse().empty());
    // The second move arrives only now; its delta of 290 reads as 29, a tenth.
    EXPECT_FLOAT_EQ(Input::MouseAxes().x, 29);
}

TEST(Input, FingersKeepTheirNumbersAndTheFirstIsThePointer) {
    InputQueue::PostTouch(70, TouchPhase::Began, {1, 1});
    InputQueue::PostTouch(80, TouchPhase::Began, {2, 2});
    StepFrames();
    EXPECT_EQ(Input::DeviceInUse(), InputDevice::Touch);
    EXPECT_TRUE(Input::WasPressed(MouseButton::Left));
    EXPECT_EQ(Input::MousePosition(), Vector2(1, 1));

    InputQueue::PostTouch(80, TouchPhase::Moved, {5, 2});
    InputQueue::PostTouch(70, TouchPhase::Ended, {1, 1});
    InputQueue::PostTouch(90, TouchPhase::Began, {9, 9});
    StepFrames();
    // The finger that ended is still listed in this frame, beside the one that moved from (2, 2)
    // to (5, 2). Finger 90 waits, as number 0 is not free yet.
    ASSERT_EQ(Input::Touches().size(), 2u);
    EXPECT_EQ(Input::Touches()[1].delta, Vector2(3, 0));
    EXPECT_TRUE(Input::WasReleased(MouseButton::Left));

    StepFrames();
    ASSERT_EQ(Input::Touches().size(), 2u);
    EXPECT_EQ(Input::Touches()[0].fingerId, 1);
    EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Stationary);
    // Finger 90 takes the number that 70 gave up, but comes after the older finger in the list.
    EXPECT_EQ(Input::Touches()[1].fingerId, 0);
}

TEST(Input, AHiddenCursorStaysPutUntilTheFocusGoesAndEverythingIsLetGo) {
    InputQueue::PostKey(Key::W, true);
    Input::SetCursorVisible(false);
    InputQueue::PostMouseMove({500, 0}, {500, 0});
    StepFrames();
    // While the cursor is hidden the posted position is ignored, but the delta still counts: 500
    // gives 50.
    EXPECT_EQ(Input::MousePosition(), Vector2::Zero);
    EXPECT_FLOAT_EQ(Input::MouseAxes().x, 50);

    InputQueue::PostFocusLost();
    StepFrames();
    EXPECT_TRUE(Input::WasReleased(Key::W));
    EXPECT_TRUE(Input::IsCursorVisible());
}

TEST(Input, TextTypedAfterAnEditingKeyWaitsForIt) {
    InputQueue::PostText("a");
    InputQueue::PostKey(Key::Backspace, true);
    InputQueue::PostKey(Key::Backspace, true);
    InputQueue::PostText("b");
    StepFrames();
    // Text and key strokes are read separately, so a "b" in this frame could not be told to come
    // after the two strokes.
    EXPECT_EQ(Input::TypedText(), "a");
    EXPECT_EQ(Input::KeyStrokes().size(), 2u);
    StepFrames();
    EXPECT_EQ(Input::TypedText(), "b");
}

// A held letter repeats, each repeat with its text, faster than a slow machine's frames: the queue keeps up, so the
// release is seen at once rather than after every repeat has had a frame of its own.
TEST(Input, AHeldLetterThatRepeatsDoesNotFallBehind) {
    InputQueue::PostKey(Key::W, true);
    for (int repeat = 0; repeat < 30; ++repeat) {
        InputQueue::PostKey(Key::W, true);
        InputQueue::PostText("w");
    }
    InputQueue::PostKey(Key::W, false);
    StepFrames();
    EXPECT_TRUE(Input::IsHeld(Key::W));
    StepFrames();
    EXPECT_TRUE(Input::WasReleased(Key::W));
    EXPECT_TRUE(InputQueue::IsEmpty());
}
