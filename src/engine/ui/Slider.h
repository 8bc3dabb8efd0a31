#pragma once
#include "engine/ui/Control.h"

namespace Engine {

/// A value between two limits, shown by the anchors of a fill and a handle within their parents. Also a progress bar.
class Slider : public Control, public IDragHandler {
    ENGINE_COMPONENT(Slider)

public:
    /// Raised at once on every change, by the player or by code.
    SceneEvent<float> onChanged;

    float Value() const { return _value; }
    /// Clamps to the limits; NaN counts as the lower one.
    void SetValue(float value);
    void SetValueSilently(float value);
    float Min() const { return _min; }
    float Max() const { return _max; }
    void SetRange(float min, float max);
    /// The value from 0 at the lower limit to 1 at the upper.
    float Fraction() const;
    void SetFraction(float fraction);

    void OnPointerDown(const PointerEvent& event) override;
    bool WantsDrag(Vector2) const override { return IsUsable(); }
    void OnDrag(const PointerEvent& event) override { MoveTo(event.position); }

protected:
    void OnCreated() override { SetValueSilently(_value); }
    void OnFieldsChanged() override { SetValueSilently(_value); }

private:
    void MoveTo(Vector2 screenPoint);
    void Show();

    float _min = 0;
    float _max = 1;
    float _value = 0;
    bool _wholeNumbers = false;
    Axis _axis = Axis::Horizontal;
    /// Fills from the right or from the top.
    bool _reverse = false;
    Ref<LayoutRect> _fill;
    Ref<LayoutRect> _handle;
};

} // namespace Engine
