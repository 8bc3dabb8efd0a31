#pragma once
#include "base/Enum.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

/// Turns a menu's 3D preview about one axis: it idles at a speed, springs back to a rest angle, and follows a finger
/// dragged across the screen. A press that lands on the interface is ignored, unless the element is tagged
/// "DontIgnoreDrag"; the first half second after the preview appears ignores every press.
class DraggableRotator final : public Engine::Component {
    ENGINE_COMPONENT(DraggableRotator)

public:
    enum class DragDirection { Horizontal = 0, Vertical = 1 };

    void EnableDrag() { _dragEnabled = true; }
    void DisableDrag() { _dragEnabled = false; }

    float Angle() const { return _angle; }
    float RotationSpeed() const { return _rotationSpeed; }

    /// Whether the topmost interface element under the point, if any, is one that keeps the press; with `checkTag`,
    /// one tagged "DontIgnoreDrag" lets it through.
    static bool UIClick(Vector2 position, bool checkTag);

protected:
    void OnStarted() override;
    void OnEnabled() override;
    void OnFrame() override;

private:
    Routine DelayEnable();
    /// Decided at the first frame of a press, kept until nothing is pressed.
    bool IgnoreDrag(Vector2 position);
    /// One frame of the return to the idle motion.
    void RestoreRotation();
    void Reset();

    float _sensivity = 1;
    /// Per second, how fast the speed follows the drag.
    float _dragSmooth = 10;
    Vector3 _rotationAxis{0, 1, 0};
    DragDirection _dragDirection = DragDirection::Horizontal;
    /// 0 or less turns the spring off.
    float _resetAngleIntensity = 0;
    float _resetAngleDamp = 0;
    /// Degrees.
    float _targetAngle = 0;
    float _initialAngle = 0;
    /// 0 or less turns it off.
    float _resetSpeedIntensity = 0;
    /// Degrees per second.
    float _targetSpeed = 0;

    bool _dragEnabled = true;
    float _angle = 0;
    float _rotationSpeed = 0;
    Vector2 _lastTouchPosition{};
    bool _fistTouch = false;
    bool _uiCLick = false;
};
ENUM_NAMES(DraggableRotator::DragDirection, Horizontal, Vertical)
