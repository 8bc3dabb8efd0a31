/*
 * Turns one finger into a stick vector at most 1 long, and moves a base and a thumb to match. Each
 * frame the touches go through FollowTouch, which claims, moves or releases the tracked finger,
 * and Refresh then shows the outcome. While another device is in use and nothing touches the
 * screen, the frame hook sleeps until FingerDown. A second, independent component moves a graphic
 * to where a touch begins.
 */
#include "player/input/VirtualJoystick.h"

#include "base/Event.h"
#include "base/Fields.h"
#include "core/utils/UiRectExtensions.h"
#include "engine/input/Input.h"
#include "engine/system/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Groups.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Pointer.h"

using namespace Engine;

DESCRIBE(VirtualJoystick,
         FIELDS(_origin, _graphics, _joystickBg, _joystickThumb, _analogSize, _isFixed, _maxJoystickRadiusCm,
                _showFakeWhenNotDragging),
         OPTIONAL(_fakeImage), PROPERTIES(InputValue, IsDragging))
DESCRIBE(PositionJoystick, FIELDS(joystickRectTrans))

namespace {

/// How many full deflections a finger may be from a base that follows it.
constexpr float Leash = 7;
constexpr float ThumbShare = 1.0f / 3;
constexpr float HeldAlpha = 0.5f;

float CentimetresPerPixel() {
    return 2.54f / Application::ScreenDpi();
}

} // namespace

void VirtualJoystick::OnStarted() {
    // Only an oversized base is resized. At 254 dots an inch and scale 1, a width of 400 units has
    // a radius of 2 cm, so a limit of 1.38 shrinks it to 276.
    if (UiRectExtensions::GetSize(*_joystickBg).x / 2 * PixelsPerUnit() * CentimetresPerPixel() > _maxJoystickRadiusCm)
        SetJoystickRadiusCM(_maxJoystickRadiusCm);
    Rest();
}

float VirtualJoystick::PixelsPerUnit() const {
    return Canvas::RootOf(GetObject())->ScaleFactor();
}

void VirtualJoystick::SetJoystickRadiusCM(float radius) {
    const Vector2 size = Vector2::One * (2 * radius / CentimetresPerPixel() / PixelsPerUnit());
    UiRectExtensions::SetSize(*_joystickBg, size);
    UiRectExtensions::SetSize(*_joystickThumb, size * ThumbShare);
}

void VirtualJoystick::Show() {
    _shown = true;
    _inputValue = {};
    Refresh();
}

void VirtualJoystick::Disable() {
    // Tracking does not read this flag, so a finger can still steer a hidden stick.
    _shown = false;
    Refresh();
}

void VirtualJoystick::OnFrame() {
    for (const Touch& touch : Input::Touches()) FollowTouch(touch);
    Refresh();
    // Until a finger comes down there is nothing to follow, and what it shows stays as it is.
    if (!IsDragging() && Input::Touches().empty() && Input::DeviceInUse() != InputDevice::Touch) {
        IdleHooks(HasFrame);
        Input::FingerDown().Add(this, &VirtualJoystick::Wake);
    }
}

void VirtualJoystick::Wake() {
    // Removed on waking, since each return to sleep adds it anew.
    Input::FingerDown().Remove(this, &VirtualJoystick::Wake);
    WakeHooks(HasFrame);
}

void VirtualJoystick::FollowTouch(const Touch& touch) {
    if (_trackingFinger == touch.fingerId) return touch.IsDown() ? MoveThumb(touch.position) : Rest();
    // A touch must begin on the stick to claim it; sliding in from outside does not.
    if (IsDragging() || touch.phase != TouchPhase::Began) return;
    if (!LayoutRect::Of(GetObject()).ContainsScreenPoint(touch.position) || Pointer::TopHitAt(touch.position)) return;
    _trackingFinger = touch.fingerId;
    _startPosition = touch.position;
    MoveThumb(touch.position);
}

void VirtualJoystick::MoveThumb(Vector2 finger) {
    const float fullDeflection = _analogSize / CentimetresPerPixel();
    // At 254 dots an inch and an _analogSize of 0.1, full deflection is 10 pixels and the leash
    // 70: a finger 100 pixels away pulls the base 30 along.
    if (!_isFixed) _startPosition = finger - (finger - _startPosition).ClampedTo(Leash * fullDeflection);
    _inputValue = ((finger - _startPosition) / fullDeflection).ClampedTo(1);

    const Vector2 base = (_startPosition - _origin->ScreenBounds().Center()) / PixelsPerUnit();
    _joystickBg->SetShift(base);
    _joystickThumb->SetShift(base + _inputValue * _analogSize * _joystickBg->Width());
}

// Leaves the alpha and the active states to the next Refresh.
void VirtualJoystick::Rest() {
    _trackingFinger.reset();
    _inputValue = {};
    _joystickBg->SetShift({});
    _joystickThumb->SetShift({});
}

void VirtualJoystick::Refresh() {
    const bool visible = _shown && Input::DeviceInUse() == InputDevice::Touch;
    _graphics->SetAlpha(!visible ? 0 : IsDragging() ? HeldAlpha : 1);
    const bool fake = _showFakeWhenNotDragging && !IsDragging();
    if (_fakeImage) _fakeImage->SetActive(fake);
    _joystickBg->GetObject().SetActive(!fake);
    _joystickThumb->GetObject().SetActive(!fake);
}

void PositionJoystick::OnStarted() {
    initPos = joystickRectTrans->AnchoredPosition();
}

void PositionJoystick::OnFrame() {
    if (Input::Touches().empty()) return;
    const Touch& touch = Input::Touches().front();
    // A touch that merely moves changes nothing, so the graphic stays where the touch began.
    // Dividing by the scale turns pixels into canvas units: 300 at scale 2 become 150.
    if (touch.phase == TouchPhase::Began)
        joystickRectTrans->SetAnchoredPosition(touch.position / Canvas::RootOf(GetObject())->ScaleFactor());
    else if (!touch.IsDown())
        joystickRectTrans->SetAnchoredPosition(initPos);
}
