/*
 * Turns posted input events into the state that is read during a frame. The posting functions only
 * queue closures; `BeginFrame` clears what lasted one frame, then runs the queue from its front
 * until an event answers false. That event and all behind it wait for the next frame, so order is
 * kept and a press and release posted together show in two frames. Both namespaces work on the one
 * `state`, which the queries in `Input` read without touching the queue.
 */
#include "engine/input/Input.h"

#include "base/Event.h"

#include "engine/input/InputQueue.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <deque>
#include <map>

namespace Engine {
namespace {

constexpr float AxisUnitsPerPixel = 0.1f;

// `changed` is true only in the frame in which `held` flipped, so a button can never read as
// pressed and released at once.
struct Button {
    bool held = false;
    bool changed = false;

    bool Pressed() const { return changed && held; }
    bool Released() const { return changed && !held; }

    /// False when that would be its second change in one frame.
    bool TrySet(bool down) {
        // Asking for the state it already has succeeds, even after a change. That lets key repeats
        // through, while down, up and down again spread over three frames.
        if (down == held) return true;
        if (changed) return false;
        held = down;
        changed = true;
        return true;
    }
};

/// Applies an event to this frame, or answers false when it has to wait for the next.
using PendingEvent = std::function<bool()>;

struct State {
    std::deque<PendingEvent> pending;
    InputDevice device = InputDevice::KeyboardAndMouse;
    // Wins over `device`, which events go on updating.
    std::optional<InputDevice> fixedDevice;

    // Indexed by the value of the key, so `Key::Other` has to stay the last one.
    std::array<Button, static_cast<size_t>(Key::Other) + 1> keys;
    std::vector<Key> strokes;
    std::string text;

    std::array<Button, 3> mouseButtons;
    Vector2 mousePosition{};
    Vector2 mouseMotion{};
    Vector2 wheel{};
    bool cursorVisible = true;
    Touch mouseAsTouch;

    std::vector<Touch> touches;
    // Holds only fingers that are down, each with an entry in `touches`. An ended finger leaves
    // here at once but stays in `touches` until the next frame begins.
    std::map<int64_t, int> fingerBySource;
} state;

Button& ButtonOf(Key key) {
    return state.keys.at(static_cast<size_t>(key));
}

Button& ButtonOf(MouseButton button) {
    return state.mouseButtons.at(static_cast<size_t>(button));
}

Touch* FindTouch(int fingerId) {
    const auto found = std::ranges::find(state.touches, fingerId, &Touch::fingerId);
    return found == state.touches.end() ? nullptr : &*found;
}

bool BeginTouch(int64_t source, Vector2 position, float pressure) {
    // A finger that ended in this frame is still listed, and may be the one that holds the pointer.
    if (!std::ranges::all_of(state.touches, &Touch::IsDown)) return false;
    // A second start for a finger that is already down is dropped; true means dealt with, not
    // necessarily applied.
    if (state.fingerBySource.contains(source)) return true;
    // With fingers 0 and 2 down, the new one becomes 1.
    int fingerId = 0;
    while (FindTouch(fingerId)) ++fingerId;
    state.fingerBySource[source] = fingerId;
    state.touches.push_back({.fingerId = fingerId, .position = position, .pressure = pressure});
    state.device = InputDevice::Touch;
    Input::FingerDown().Raise();
    return true;
}

bool ContinueTouch(int64_t source, TouchPhase phase, Vector2 position, float pressure) {
    const auto finger = state.fingerBySource.find(source);
    // Events of an unknown finger are dropped. Answering false would block the queue, since no
    // later event could run to make the finger known.
    if (finger == state.fingerBySource.end()) return true;
    Touch& touch = *FindTouch(finger->second);
    // A finger has to show as `Began` for a whole frame, so even its end waits, and the quickest
    // tap spans two frames.
    if (touch.phase == TouchPhase::Began) return false;
    // Several moves in one frame add up: from x = 10 to 13 and then 18 gives a delta of 8.
    touch.delta += position - touch.position;
    touch.position = position;
    touch.pressure = pressure;
    touch.phase = phase;
    if (!touch.IsDown()) state.fingerBySource.erase(finger);
    return true;
}

void ForgetLastFrame() {
    for (Button& key : state.keys) key.changed = false;
    for (Button& button : state.mouseButtons) button.changed = false;
    state.strokes.clear();
    state.text.clear();
    state.mouseMotion = state.wheel = {};
    // Ended touches have been listed for their last frame by now. Dropping them frees their
    // numbers and lets new touches begin.
    std::erase_if(state.touches, [](const Touch& touch) { return !touch.IsDown(); });
    for (Touch& touch : state.touches) {
        // What a finger shows if no event comes for it; it also ends the `Began` that holds back
        // its next event.
        touch.phase = TouchPhase::Stationary;
        touch.delta = {};
    }
}

void MovePointerWithFirstFinger() {
    // Only finger 0 drives the pointer. When it lifts while finger 1 stays down, finger 1 does not
    // take over, but the next new finger gets number 0 and does.
    const Touch* first = FindTouch(0);
    if (!first) return;
    state.mousePosition = first->position;
    state.mouseMotion += first->delta;
    ButtonOf(MouseButton::Left).TrySet(first->IsDown());
}

/// The keys that a text field acts on.
bool EditsText(Key key) {
    switch (key) {
    case Key::Left:
    case Key::Right:
    case Key::Home:
    case Key::End:
    case Key::Delete:
    case Key::Backspace:
    case Key::Escape:
    case Key::Return: return true;
    default: return false;
    }
}

TouchPhase PhaseOfMouse(Vector2 delta) {
    const Button& left = ButtonOf(MouseButton::Left);
    if (left.changed) return left.held ? TouchPhase::Began : TouchPhase::Ended;
    return delta == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
}

} // namespace

namespace InputQueue {

void PostKey(Key key, bool down) {
    state.pending.push_back([=] {
        if (key == Key::None) return true;
        if (!ButtonOf(key).TrySet(down)) return false;
        // A repeat reaches this line as well, because `TrySet` accepts a key that is already held.
        // So strokes can list a key that does not read as pressed.
        if (down) state.strokes.push_back(key);
        if (down) state.device = InputDevice::KeyboardAndMouse;
        return true;
    });
}

void PostText(std::string text) {
    state.pending.push_back([text = std::move(text)] {
        // A text field takes the frame's text before its strokes, so text typed after an editing key waits for the
        // next frame. Other keys, such as a letter's own, may share its frame: a held key repeats faster than a slow
        // machine draws, and each repeat types too.
        if (std::ranges::any_of(state.strokes, EditsText)) return false;
        state.text += text;
        return true;
    });
}

void PostMouseButton(MouseButton button, bool down) {
    state.pending.push_back([=] {
        if (down) state.device = InputDevice::KeyboardAndMouse;
        return ButtonOf(button).TrySet(down);
    });
}

void PostMouseMove(Vector2 position, Vector2 motion) {
    state.pending.push_back([=] {
        // A press or release must be seen at the place where it happened.
        if (std::ranges::any_of(state.mouseButtons, &Button::changed)) return false;
        // While the cursor is hidden its position stays put, but the motion still adds up.
        if (state.cursorVisible) state.mousePosition = position;
        state.mouseMotion += motion;
        return true;
    });
}

void PostWheel(Vector2 notches) {
    state.pending.push_back([=] {
        state.wheel += notches;
        return true;
    });
}

void PostTouch(int64_t source, TouchPhase phase, Vector2 position, float pressure) {
    state.pending.push_back([=] {
        return phase == TouchPhase::Began ? BeginTouch(source, position, pressure)
                                          : ContinueTouch(source, phase, position, pressure);
    });
}

void PostFocusLost() {
    state.pending.push_back([] {
        bool done = true;
        // `&=` does not short-circuit, so everything is asked to let go even after a refusal. If
        // anything changed earlier in this frame, the whole event runs again in the next one,
        // where what is already up simply agrees.
        for (Button& key : state.keys) done &= key.TrySet(false);
        for (Button& button : state.mouseButtons) done &= button.TrySet(false);
        // Loops over a copy, because `ContinueTouch` erases from the map.
        for (const auto& [source, fingerId] : std::map(state.fingerBySource))
            done &= ContinueTouch(source, TouchPhase::Canceled, FindTouch(fingerId)->position, 0);
        state.cursorVisible = true;
        return done;
    });
}

// Takes effect at once, without going through the queue.
void FixDevice(InputDevice device) {
    state.fixedDevice = device;
    Input::FingerDown().Raise();
}

static void BeginFrame() {
    const float seconds = Time::UnscaledDelta();
    const Vector2 lastPosition = state.mousePosition;
    // Has to come before the queue runs: a `changed` flag or a `Began` left from the last frame
    // would make events wait again.
    ForgetLastFrame();
    while (!state.pending.empty() && state.pending.front()()) state.pending.pop_front();
    // Runs after the queue, so that the pointer follows where the finger ended up in this frame.
    MovePointerWithFirstFinger();

    for (Touch& touch : state.touches) touch.deltaTime = seconds;
    // The way to the place of a press is not part of the drag: a pointer that goes from 100 to 400
    // and is pressed there starts with a delta of zero.
    const Vector2 delta = ButtonOf(MouseButton::Left).Pressed() ? Vector2{} : state.mousePosition - lastPosition;
    state.mouseAsTouch = {
        .phase = PhaseOfMouse(delta), .position = state.mousePosition, .delta = delta, .deltaTime = seconds};
}

bool IsEmpty() {
    return state.pending.empty();
}

ENGINE_SYSTEM(Input, BeginFrame)
ENGINE_ON_RESET([] { state = {}; })

} // namespace InputQueue

namespace Input {

Event<>& FingerDown() {
    // Lives outside `state`, so a reset does not replace the event.
    static Event<> fingerDown;
    return fingerDown;
}

InputDevice DeviceInUse() {
    return state.fixedDevice.value_or(state.device);
}

bool IsHeld(Key key) {
    return ButtonOf(key).held;
}

bool WasPressed(Key key) {
    return ButtonOf(key).Pressed();
}

bool WasReleased(Key key) {
    return ButtonOf(key).Released();
}

bool WasAnyPressed() {
    return std::ranges::any_of(state.keys, &Button::Pressed) ||
           std::ranges::any_of(state.mouseButtons, &Button::Pressed);
}

bool IsHeld(MouseButton button) {
    return ButtonOf(button).held;
}

bool WasPressed(MouseButton button) {
    return ButtonOf(button).Pressed();
}

bool WasReleased(MouseButton button) {
    return ButtonOf(button).Released();
}

Vector2 MousePosition() {
    return state.mousePosition;
}

Vector2 MouseAxes() {
    // A motion of 25 pixels reads as 2.5.
    return state.mouseMotion * AxisUnitsPerPixel;
}

Vector2 Wheel() {
    return state.wheel;
}

void SetCursorVisible(bool visible) {
    state.cursorVisible = visible;
}

bool IsCursorVisible() {
    return state.cursorVisible;
}

std::span<const Touch> Touches() {
    // The span looks into `state`, which the next frame rewrites, so it should not be kept beyond
    // this one.
    return state.touches;
}

std::span<const Touch> TouchesOrMouse() {
    // The frame of the release counts too, so that callers get to see the `Ended` phase.
    const bool mouseIsDown = IsHeld(MouseButton::Left) || WasReleased(MouseButton::Left);
    if (state.touches.empty() && mouseIsDown) return {&state.mouseAsTouch, 1};
    return state.touches;
}

const std::string& TypedText() {
    return state.text;
}

std::span<const Key> KeyStrokes() {
    return state.strokes;
}

} // namespace Input
} // namespace Engine
