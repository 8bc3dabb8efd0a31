/*
 * Moves a factor between 0 and 1 over time and applies the eased result to one property of an
 * object. OnFrame uses up the delay, advances the factor and handles the ends, while Sample eases
 * it and calls OnUpdate, through which the subclasses blend and apply their values. Being enabled
 * is what keeps it running.
 */
#include "engine/ui/Tweener.h"

#include "base/Fields.h"
#include "engine/scene/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Groups.h"
#include "engine/ui/LayoutRect.h"

namespace Engine {
namespace {

constexpr float OvershootStrength = 1.7f;

float Eased(Ease ease, float t) {
    const float left = 1 - t;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::In: return t * t;
    case Ease::Out: return 1 - left * left;
    case Ease::InOut: return t * t * (3 - 2 * t);
    // Rises above 1 once t outweighs the remainder: at t = 0.5 it gives 1 - 0.25 * (0.5 - 0.85) =
    // 1.0875. It is still exactly 0 and 1 at the ends.
    case Ease::Overshoot: return 1 - left * left * (left - OvershootStrength * t);
    }
    return t;
}

} // namespace

DESCRIBE(Tweener, FIELDS(_repeat, _ease, _duration, _delay, _group, _scaledTime, onFinished),
         METHODS(Play, PlayForward, PlayReverse, Replay, ResetToBeginning, SetToStart, SetToEnd))
DESCRIBE(TweenPosition, FIELDS(from, to))
DESCRIBE(TweenShift, FIELDS(from, to))
DESCRIBE(TweenSize, FIELDS(from, to))
DESCRIBE(TweenScale, FIELDS(from, to))
DESCRIBE(TweenRotation, FIELDS(from, to))
DESCRIBE(TweenAlpha, FIELDS(from, to))
DESCRIBE(TweenColor, FIELDS(from, to))

void Tweener::Play(bool forward) {
    _forward = forward;
    // Only a stopped tweener waits for its delay again; turning round in mid-play goes on at once.
    if (!Enabled()) _waited = 0;
    SetEnabled(true);
    Sample(_factor, false);
}

void Tweener::Replay() {
    // Must come before the reset, which picks its end by the direction.
    _forward = true;
    ResetToBeginning();
    SetEnabled(true);
}

void Tweener::ResetToBeginning() {
    JumpTo(_forward ? 0 : 1);
}

void Tweener::JumpTo(float factor) {
    _factor = factor;
    _waited = 0;
    Sample(_factor, false);
}

void Tweener::Sample(float factor, bool isFinished) {
    // Clamped before easing, not after, so that an overshoot survives.
    OnUpdate(Eased(_ease, Math::Clamp01(factor)), isFinished);
}

void Tweener::OnStarted() {
    Sample(_factor, false);
}

void Tweener::OnFrame() {
    float seconds = _scaledTime ? Time::Delta() : Time::UnscaledDelta();
    if (_waited < _delay) {
        _waited += seconds;
        if (_waited < _delay) return;
        // Time beyond the delay counts towards the movement: with a delay of 0.5, 0.45 waited and
        // a frame of 0.1, 0.05 is left. The wait is not reset here, so later rounds of a loop
        // start without a delay.
        seconds = _waited - _delay;
    }
    // Without a duration, one step covers the whole way.
    const float step = _duration > 0 ? seconds / _duration : 1;
    _factor += _forward ? step : -step;
    const bool atEnd = _forward ? _factor >= 1 : _factor <= 0;
    if (!atEnd) return Sample(_factor, false);

    switch (_repeat) {
    // Carries the excess into the next round: 1.1 goes on from 0.1, or backwards from -0.1 to 0.9.
    case TweenStyle::Loop: _factor = Math::Repeat(_factor, 1); return Sample(_factor, false);
    case TweenStyle::PingPong:
        // Reflects the excess at the end: 1.1 becomes 0.9, now moving down.
        _factor = Math::PingPong(_factor, 1);
        _forward = !_forward;
        return Sample(_factor, false);
    case TweenStyle::Once:
        _factor = Math::Clamp01(_factor);
        Sample(_factor, true);
        // Disabled before the event, so that a handler can start it again without being undone.
        SetEnabled(false);
        return onFinished.Raise();
    }
}

Vector3 TweenPosition::Current() const {
    const LayoutRect* rect = LayoutRect::On(GetObject());
    return rect ? Vector3::From(rect->AnchoredPosition()) : GetObject().LocalPosition();
}

// A rectangle takes x and y only; z matters just for objects without one.
void TweenPosition::Apply(Vector3 value) {
    if (LayoutRect* rect = LayoutRect::On(GetObject()))
        rect->SetAnchoredPosition(value.Xy());
    else
        GetObject().SetLocalPosition(value);
}

Vector2 TweenShift::Current() const {
    return LayoutRect::Of(GetObject()).Shift();
}

void TweenShift::Apply(Vector2 value) {
    LayoutRect::Of(GetObject()).SetShift(value);
}

Vector2 TweenSize::Current() const {
    return LayoutRect::Of(GetObject()).Size();
}

void TweenSize::Apply(Vector2 value) {
    LayoutRect::Of(GetObject()).SetSize(value);
}

Vector3 TweenScale::Current() const {
    return GetObject().LocalScale();
}

void TweenScale::Apply(Vector3 value) {
    GetObject().SetLocalScale(value);
}

Vector3 TweenRotation::Current() const {
    return GetObject().LocalEulerAngles();
}

void TweenRotation::Apply(Vector3 value) {
    GetObject().SetLocalEulerAngles(value);
}

float TweenAlpha::Current() const {
    // Even reading adds the group when the object has none.
    return GetObject().GetOrAddComponent<AlphaGroup>()->Alpha();
}

void TweenAlpha::Apply(float value) {
    GetObject().GetOrAddComponent<AlphaGroup>()->SetAlpha(value);
}

Color TweenColor::Current() const {
    // The object must already have a graphic; unlike the alpha group, none is added.
    return GetComponent<Graphic>()->GetColor();
}

void TweenColor::Apply(Color value) {
    GetComponent<Graphic>()->SetColor(value);
}

} // namespace Engine
