#pragma once
#include "engine/input/Input.h"
#include "engine/scene/Component.h"

namespace Engine {
class LayoutRect;
}

/// The aiming drag: the fingers, or the mouse, that went down outside the interface. A drag may also start on an
/// element that is tagged "DontIgnoreDrag".
class TouchDrag final : public Engine::Component {
    ENGINE_COMPONENT(TouchDrag)

public:
    static constexpr const char* SensitivityKey = "Sensitivity";

    /// Positions are pixels.
    struct Finger {
        int TrackId = 0;
        Vector2 StartPosition{}, LastPosition{};
        /// Since the previous frame.
        Vector2 InputDelta{};
        float StartTime = 0;
    };

    Event<Vector2> TapHappened;
    Event<> PressureHappened;

    float GetDragFactor() const { return _dragFactor; }
    void SetDragFactor(float factor) { _dragFactor = factor; }
    /// The factor for each pixel of this screen.
    float DragMod() const;
    bool IsDragging() const { return _tracking; }
    /// In the order in which they began.
    const std::vector<Finger>& Fingers() const { return _fingers; }
    void SetMultiTouch(bool multiTouch) { _multiTouch = multiTouch; }
    float MinimumPressureToFire() const { return _minimumPressureToFire; }

    void OnCreated() override;
    void OnFrame() override;
    void OnPaused(bool) override { DropFingers(); }
    void OnDisabled() override { DropFingers(); }

private:
    void FollowTouch(const Engine::Touch& touch);
    void FollowMouse();
    bool MayStartAt(Vector2 point) const;
    void CheckTap(const Finger& finger);
    void DropFingers();

    float _dragFactor = 0.4f;
    std::vector<Ref<Engine::LayoutRect>> _ignoreRects;
    bool _multiTouch = false;
    /// Pixels.
    float _tapTolerance = 0.1f;
    float _minimumPressureToFire = 5;
    Vector2 _mouseSensitivity{9, 16};

    Engine::InputDevice _device = Engine::InputDevice::KeyboardAndMouse;
    std::vector<Finger> _fingers;
    bool _tracking = false;
    /// The mouse button's next press is yet to be looked at.
    bool FirstClick = true;
};
