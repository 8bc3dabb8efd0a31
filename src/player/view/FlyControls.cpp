/*
 * Flies its camera from keys, touches or the mouse. Each frame reads a movement and an aim, turns
 * the camera, then eases a velocity toward the movement along the camera's new directions. Each
 * screen half keeps the id of its own finger, so both can work at once.
 */
#include "player/view/FlyControls.h"

#include "base/Fields.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/Time.h"

using namespace Engine;

DESCRIBE(FlyControls, FIELDS(_moveSpeed, _acceleration, _analogSize, _aimHorizontalSensivity, _aimVerticalSensivity))

namespace {

enum class Half { Left, Right };

/// Where the finger that works one half of the screen is, if there is one. Its first point also goes to `start`.
std::optional<Vector2> Follow(std::optional<int>& finger, Half half, Vector2& start) {
    for (const Touch& touch : Input::TouchesOrMouse()) {
        const Vector2 point = touch.position / static_cast<float>(Screen::Height());
        const Half touched = touch.position.x < Screen::Width() / 2.0f ? Half::Left : Half::Right;
        // A finger is claimed by the half where it begins, and stays with it even when it crosses
        // the middle.
        if (!finger && touch.phase == TouchPhase::Began && touched == half) {
            finger = touch.fingerId;
            start = point;
        }
        if (finger == touch.fingerId && touch.IsDown()) return point;
    }
    // Reached when the finger is lifted or missing, which frees the half for another.
    finger.reset();
    return std::nullopt;
}

float Axis(Key negative, Key positive) {
    return static_cast<float>(Input::IsHeld(positive) - Input::IsHeld(negative));
}

} // namespace

void FlyControls::Reset() {
    // A finger that is still down must be lifted and pressed again to count.
    _leftTouchID = _rightTouchID = std::nullopt;
    _velocity = {};
}

Vector3 FlyControls::ReadMovement() {
    const auto point = Follow(_leftTouchID, Half::Left, touchStart);
    if (!point) return Vector3{Axis(Key::A, Key::D), Axis(Key::Q, Key::E), Axis(Key::S, Key::W)}.Normalized();
    const Vector2 pull = *point - touchStart;
    // The start trails the finger by at most _analogSize: at 0.3, a pull of 0.45 moves it by 0.15,
    // so turning back is felt at once.
    touchStart = *point - pull.ClampedTo(_analogSize);
    return Vector3{pull.x, 0, pull.y} / _analogSize;
}

Vector2 FlyControls::ReadAim() {
    const auto point = Follow(_rightTouchID, Half::Right, _touchLastPosition);
    if (!point) return {};
    const Vector2 drag = *point - _touchLastPosition;
    _touchLastPosition = *point;
    return {drag.x * _aimHorizontalSensivity, -drag.y * _aimVerticalSensivity};
}

void FlyControls::OnFrame() {
    _movement = ReadMovement();
    _aim = ReadAim();
    SceneObject& camera = GetObject();
    const Vector3 angles = camera.LocalEulerAngles();
    camera.SetLocalRotation(Quaternion::Euler(angles.x + _aim.y, angles.y + _aim.x, 0));
    const Vector3 target = camera.TransformDirection(_movement) * _moveSpeed;
    // At an acceleration of 5 and a frame of 0.02 seconds, a tenth of the gap closes.
    _velocity = Vector3::Lerp(_velocity, target, _acceleration * Time::UnscaledDelta());
    camera.SetPosition(camera.Position() + _velocity * Time::UnscaledDelta());
}
