/*
 * Samples keyed curves and gradients at a given time. Both find the first key later than that time
 * by binary search, which relies on the keys being in order, and blend from the key before it.
 */
#include "engine/math/Curve.h"

#include <algorithm>

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
    if (startTime == endTime) return Constant(startValue);
    const float slope = (endValue - startValue) / (endTime - startTime);
    return {{{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}}};
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
    return {{{startTime, startValue}, {endTime, endValue}}};
}

float Curve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    const auto next = std::ranges::upper_bound(keys, time, {}, &Key::time);
    if (next == keys.begin()) return keys.front().value;
    const Key& from = *(next - 1);
    // An infinite slope on either side makes a step: the earlier value holds until the next key's
    // time.
    if (next == keys.end() || std::isinf(from.outSlope) || std::isinf(next->inSlope)) return from.value;

    // The search gives from.time <= time < next->time, so the span is above zero.
    const float span = next->time - from.time, t = (time - from.time) / span, rest = 1 - t;
    // A cubic Hermite: smooth step plus the slopes' share. With keys (0, 0) and (1, 1) and slopes
    // of 1, t = 0.25 gives 0.15625 + 0.09375 = 0.25, a straight line.
    return Math::LerpUnclamped(from.value, next->value, t * t * (3 - 2 * t)) +
           span * t * rest * (from.outSlope * rest - next->inSlope * t);
}

Color Gradient::Evaluate(float time) const {
    if (keys.empty()) return Color::White;
    const auto next = std::ranges::upper_bound(keys, time, {}, &Key::time);
    if (next == keys.begin()) return keys.front().color;
    const Key& from = *(next - 1);
    if (next == keys.end()) return from.color;
    return Color::Lerp(from.color, next->color, Math::InverseLerp(from.time, next->time, time));
}
