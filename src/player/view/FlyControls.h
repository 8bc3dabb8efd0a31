#pragma once
#include "engine/scene/Component.h"

/// Flies a camera through the level, in unscaled time: by W, A, S, D, Q and E or a stick in the left half of the
/// screen, and a drag in the right half. Screen points are in screen heights.
class FlyControls final : public Engine::Component {
    ENGINE_COMPONENT(FlyControls)

public:
    static constexpr bool ForDrawing = true;
    static Ref<FlyControls> Instance() { return _instance; }
    /// Of the latest frame.
    static Vector2 GetInputMovementVector() { return _instance ? _instance->_movement.Xy() : Vector2{}; }
    static Vector2 GetInputAimVector() { return _instance ? _instance->_aim : Vector2{}; }

    void Reset();

    void OnCreated() override { _instance = this; }
    void OnFrame() override;

private:
    Vector3 ReadMovement();
    Vector2 ReadAim();

    static inline Ref<FlyControls> _instance;

    float _moveSpeed = 40;
    float _acceleration = 5;
    float _analogSize = 0.3f;
    /// Degrees for each screen height.
    float _aimHorizontalSensivity = 300, _aimVerticalSensivity = 250;

    std::optional<int> _leftTouchID, _rightTouchID;
    Vector2 touchStart, _touchLastPosition;
    Vector3 _movement;
    Vector2 _aim;
    Vector3 _velocity;
};
