/*
 * Keeps a number between two limits and shows it by the anchors of a fill and a handle. Presses
 * and drags become a fraction of the track, then a value. Every change ends in SetValueSilently,
 * which limits, stores and redraws; SetValue wraps it to raise the event.
 */
#include "engine/ui/Slider.h"

#include "base/Fields.h"
#include "engine/ui/LayoutRect.h"

namespace Engine {
namespace {

void Span(LayoutRect& rect, Axis axis, float from, float to) {
    Vector2 min = rect.AnchorMin();
    Vector2 max = rect.AnchorMax();
    Along(min, axis) = from;
    Along(max, axis) = to;
    rect.SetAnchorMin(min);
    rect.SetAnchorMax(max);
}

} // namespace

DESCRIBE(Slider, FIELDS(_min, _max, _value, _wholeNumbers, _axis, _reverse, onChanged), OPTIONAL(_fill, _handle),
         PROPERTIES(Value), METHODS(SetValue))

void Slider::SetValue(float value) {
    // Compared after limiting and rounding, so dragging on past an end raises nothing more.
    const float before = _value;
    SetValueSilently(value);
    if (_value != before) onChanged.Raise(_value);
}

void Slider::SetValueSilently(float value) {
    _value = std::isnan(value) ? _min : Math::Clamp(value, _min, _max);
    if (_wholeNumbers) _value = Math::RoundHalfToEven(_value);
    Show();
}

void Slider::SetRange(float min, float max) {
    _min = min;
    _max = max;
    // Redraws even when the value stays, since its fraction of the new range may differ.
    SetValue(_value);
}

float Slider::Fraction() const {
    return Math::InverseLerp(_min, _max, _value);
}

void Slider::SetFraction(float fraction) {
    SetValue(Math::Lerp(_min, _max, fraction));
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Control::OnPointerDown(event);
    MoveTo(event.position);
}

void Slider::MoveTo(Vector2 screenPoint) {
    // The handle's anchors are fractions of its parent, so the pointer is measured against that
    // same box.
    const LayoutRect& track = _handle ? *_handle->ParentRect() : GetRect();
    const std::optional<Vector2> point = track.ScreenToLocal(screenPoint);
    if (!point || !IsUsable()) return;
    const Rect box = track.Box();
    const float along = Math::InverseLerp(Along(box.Min(), _axis), Along(box.Max(), _axis), Along(*point, _axis));
    SetFraction(_reverse ? 1 - along : along);
}

void Slider::Show() {
    const float end = _reverse ? 1 - Fraction() : Fraction();
    // Reversed at fraction 0.25, the end is 0.75 and the fill spans 0.75 to 1.
    if (_fill) Span(*_fill, _axis, _reverse ? end : 0, _reverse ? 1 : end);
    if (_handle) Span(*_handle, _axis, end, end);
}

} // namespace Engine
