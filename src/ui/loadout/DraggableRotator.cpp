/*
 * Turns an object about one axis by adding a speed to an angle each frame, so a drag, the idle
 * motion and the spring all act through the speed. While a press is held and dragging is enabled,
 * OnFrame steers the speed by the finger's movement; otherwise RestoreRotation pulls it back.
 * IgnoreDrag judges a press once, and two flags hold the answer until release.
 */
#include "ui/loadout/DraggableRotator.h"

#include "base/Fields.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Pointer.h"

using namespace Engine;

DESCRIBE(DraggableRotator,
         FIELDS(_sensivity, _dragSmooth, _rotationAxis, _dragDirection, _resetAngleIntensity, _resetAngleDamp,
                _targetAngle, _initialAngle, _resetSpeedIntensity, _targetSpeed),
         PROPERTIES(Angle, RotationSpeed), METHODS(EnableDrag, DisableDrag))

namespace {

constexpr float DragDelaySeconds = 0.5f;
constexpr const char* KeepDragTag = "DontIgnoreDrag";

} // namespace

void DraggableRotator::Reset() {
    _angle = _initialAngle;
    _rotationSpeed = _targetSpeed;
}

void DraggableRotator::OnStarted() {
    Reset();
}

void DraggableRotator::OnEnabled() {
    Reset();
    StartRoutine(DelayEnable());
}

Routine DraggableRotator::DelayEnable() {
    _dragEnabled = false;
    co_await Seconds{DragDelaySeconds};
    _dragEnabled = true;
}

void DraggableRotator::OnFrame() {
    const float dt = Time::Delta();
    // The mouse counts as one finger, as everywhere in the menus.
    const std::span<const Touch> touches = Input::TouchesOrMouse();
    const bool pressed = !touches.empty();
    const bool ignore = pressed && IgnoreDrag(touches.front().position);

    // With dragging disabled a held press takes the other branch, which clears both flags, so a
    // finger still down when dragging returns is judged anew at its position then.
    if (pressed && _dragEnabled) {
        float wanted = 0;
        if (ignore) {
            RestoreRotation();
        } else {
            const Touch& touch = touches.front();
            // Makes the first delta of a press 0; the gap from the previous press would otherwise
            // kick the preview.
            if (touch.phase == TouchPhase::Began) _lastTouchPosition = touch.position;
            const float delta = _dragDirection == DragDirection::Horizontal ? touch.position.x - _lastTouchPosition.x
                                                                            : touch.position.y - _lastTouchPosition.y;
            // The drag asks for a speed, not an angle: 50 units in one frame at a sensitivity of 1
            // ask for -5 degrees per second.
            wanted = delta * _sensivity / -10;
            _lastTouchPosition = touch.position;
        }
        _rotationSpeed += (wanted - _rotationSpeed) * _dragSmooth * dt;
    } else {
        _fistTouch = false;
        _uiCLick = false;
        RestoreRotation();
    }

    _angle += _rotationSpeed * dt;
    // Keeps the angle within half a turn of the target, so the spring takes the shorter way: with
    // a target of 0, 181 becomes -179.
    if (_angle > _targetAngle + 180) _angle -= 360;
    if (_angle < _targetAngle - 180) _angle += 360;
    GetObject().SetLocalRotation(Quaternion::AngleAxis(_angle, _rotationAxis));
}

bool DraggableRotator::IgnoreDrag(Vector2 position) {
    if (_fistTouch) return false;
    if (_uiCLick) return true;
    if (UIClick(position, true)) return _uiCLick = true;
    _fistTouch = true;
    return false;
}

bool DraggableRotator::UIClick(Vector2 position, bool checkTag) {
    // Only interface elements stop the pointer. The topmost decides: the menu's ground lies under everything.
    const Ref<SceneObject> hit = Pointer::TopHitAt(position);
    return hit && !(checkTag && hit->Tag() == KeepDragTag);
}

void DraggableRotator::RestoreRotation() {
    const float dt = Time::Delta();
    if (_resetSpeedIntensity > 0) _rotationSpeed += dt * _resetSpeedIntensity * (_targetSpeed - _rotationSpeed);
    if (_resetAngleIntensity > 0)
        _rotationSpeed += dt * (_resetAngleIntensity * (_targetAngle - _angle) - _rotationSpeed * _resetAngleDamp);
}
