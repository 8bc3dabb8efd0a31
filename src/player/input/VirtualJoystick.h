#pragma once
#include "engine/scene/Component.h"

namespace Engine {
class AlphaGroup;
class LayoutRect;
struct Touch;
} // namespace Engine

/// An analog stick that appears under a finger anywhere in its object's rectangle. It is drawn only while the touch
/// screen is in use.
class VirtualJoystick final : public Engine::Component {
    ENGINE_COMPONENT(VirtualJoystick)

public:
    /// At most 1 long.
    Vector2 InputValue() const { return _inputValue; }
    bool IsDragging() const { return _trackingFinger.has_value(); }
    void SetJoystickRadiusCM(float radius);
    void Show();
    /// Only hides it.
    void Disable();

    void OnStarted() override;
    void OnFrame() override;
    void OnPaused(bool) override { Rest(); }
    void OnDisabled() override { Rest(); }

private:
    void Wake();
    void FollowTouch(const Engine::Touch& touch);
    void MoveThumb(Vector2 finger);
    void Rest();
    void Refresh();
    float PixelsPerUnit() const;

    /// The stick at rest, and the group that fades it.
    Ref<Engine::LayoutRect> _origin;
    Ref<Engine::AlphaGroup> _graphics;
    /// Both are centred in the origin.
    Ref<Engine::LayoutRect> _joystickBg, _joystickThumb;
    /// Centimetres to a full deflection.
    float _analogSize = 0.1f;
    /// Otherwise the base follows a finger that goes far beyond it.
    bool _isFixed = true;
    float _maxJoystickRadiusCm = 1.38f;
    /// Stands in for the stick while no finger holds it.
    Ref<Engine::SceneObject> _fakeImage;
    bool _showFakeWhenNotDragging = false;

    bool _shown = false;
    std::optional<int> _trackingFinger;
    /// Of the base, in pixels.
    Vector2 _startPosition;
    Vector2 _inputValue;
};

/// Puts a graphic that is anchored at the bottom left under the first finger, and back when that is lifted.
class PositionJoystick final : public Engine::Component {
    ENGINE_COMPONENT(PositionJoystick)

public:
    void OnStarted() override;
    void OnFrame() override;

private:
    Ref<Engine::LayoutRect> joystickRectTrans;

    Vector2 initPos;
};
