/*
 * Turns touches, or the mouse with its left button held, into a list of fingers, a dragging flag,
 * and tap and pressure events. Each frame one of two followers runs, chosen by the device in use;
 * both write the same list and flag, so a change of device clears them first. A released finger is
 * tested for a tap, while one that is dropped ends without an event.
 */
#include "player/input/TouchDrag.h"

#include "base/Fields.h"
#include "engine/assets/Preferences.h"
#include "engine/scene/Time.h"
#include "engine/system/Application.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Pointer.h"

#include <algorithm>

using namespace Engine;

DESCRIBE(TouchDrag,
         FIELDS(_dragFactor, _ignoreRects, _multiTouch, _tapTolerance, _minimumPressureToFire, _mouseSensitivity),
         PROPERTIES(IsDragging))

namespace {

constexpr float LongestTapSeconds = 0.2f;
// An axis reading of 0.5 counts as 5 pixels of travel when a release is tested for a tap.
constexpr float PixelsPerMouseUnit = 10;

bool IsOnInterface(Vector2 point) {
    return static_cast<bool>(Pointer::TopHitAt(point));
}

// Elements with this tag let a drag start, but still count as interface for taps and pressure,
// which ask IsOnInterface.
bool InterfaceStopsDrag(Vector2 point) {
    return std::ranges::any_of(Pointer::HitsAt(point), [](auto hit) { return hit->Tag() != "DontIgnoreDrag"; });
}

} // namespace

void TouchDrag::OnCreated() {
    _dragFactor = Preferences::GetFloat(SensitivityKey, _dragFactor);
}

float TouchDrag::DragMod() const {
    // At 160 dots an inch, a factor of 0.4 gives 0.0025 a pixel, so equal finger travel counts
    // alike on dense and coarse screens.
    return _dragFactor / Application::ScreenDpi();
}

void TouchDrag::OnFrame() {
    // A finger of the other device would never end.
    if (_device != Input::DeviceInUse()) DropFingers();
    _device = Input::DeviceInUse();
    if (_device == InputDevice::KeyboardAndMouse) return FollowMouse();
    for (const Touch& touch : Input::Touches()) FollowTouch(touch);
}

void TouchDrag::FollowTouch(const Touch& touch) {
    auto finger = std::ranges::find(_fingers, touch.fingerId, &Finger::TrackId);
    const Finger fresh{touch.fingerId, touch.position, touch.position, {}, Time::Now()};
    if (finger == _fingers.end()) {
        // A press is listed without starting the drag. Without multi-touch, further fingers are
        // refused once a drag is tracked.
        if (touch.phase != TouchPhase::Began || !MayStartAt(touch.position) || (_tracking && !_multiTouch)) return;
        _fingers.push_back(fresh);
    } else if (!touch.IsDown()) {
        const Finger ended = *finger;
        _fingers.erase(finger);
        if (_fingers.empty()) _tracking = false;
        return CheckTap(ended);
    } else if (_tracking) {
        finger->InputDelta = touch.position - finger->LastPosition;
        finger->LastPosition = touch.position;
    } else if (touch.phase == TouchPhase::Moved && MayStartAt(touch.position)) {
        // The first move starts the drag, and restarts the finger's origin and clock, so its delta
        // is zero in this frame.
        _tracking = true;
        *finger = fresh;
    }
    if (touch.pressure > _minimumPressureToFire && !IsOnInterface(touch.position)) PressureHappened.Raise();
}

void TouchDrag::FollowMouse() {
    const Vector2 position = Input::MousePosition();
    if (!Input::IsHeld(MouseButton::Left)) {
        if (_tracking) CheckTap(_fingers.front());
        DropFingers();
        FirstClick = true;
    } else if (std::exchange(FirstClick, false)) {
        // Judged once for each press: one refused here stays refused until the button is released.
        _tracking = !InterfaceStopsDrag(position);
        if (_tracking) _fingers = {{0, position, position, {}, Time::Now()}};
    } else if (_tracking) {
        Finger& finger = _fingers.front();
        finger.InputDelta = Input::MouseAxes() * _mouseSensitivity;
        // The hidden cursor stays put, and a quick flick is no tap.
        finger.LastPosition += Input::MouseAxes() * PixelsPerMouseUnit;
        Input::SetCursorVisible(false);
    }
}

bool TouchDrag::MayStartAt(Vector2 point) const {
    const bool ignored = std::ranges::any_of(_ignoreRects, [&](Ref<LayoutRect> area) {
        return area->GetObject().ActiveInHierarchy() && area->ContainsScreenPoint(point);
    });
    return !ignored && !InterfaceStopsDrag(point);
}

void TouchDrag::CheckTap(const Finger& finger) {
    if (Vector2::Distance(finger.StartPosition, finger.LastPosition) < _tapTolerance &&
        Time::Now() - finger.StartTime < LongestTapSeconds && !IsOnInterface(finger.LastPosition))
        TapHappened.Raise(finger.LastPosition);
}

void TouchDrag::DropFingers() {
    if (_tracking) Input::SetCursorVisible(true);
    _tracking = false;
    _fingers.clear();
}
