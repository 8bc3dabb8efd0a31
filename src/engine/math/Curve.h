#pragma once
#include "engine/math/Color.h"

#include <vector>

/// A float over time, through keys with slopes. Outside its keys it keeps the nearest one's value; without keys it is
/// 0. In content: a number; "linear", "ease-in", "ease-out" or "ease-in-out" (from 0 to 1); or a list of keys, each
/// `[time, value]` (joined by straight lines) or `[time, value, slope in, slope out]`.
struct Curve {
    struct Key {
        float time = 0, value = 0, inSlope = 0, outSlope = 0;
    };

    /// In order of time.
    std::vector<Key> keys;

    static Curve Constant(float value) { return {{{0, value}}}; }
    static Curve Linear(float startTime = 0, float startValue = 0, float endTime = 1, float endValue = 1);
    static Curve EaseInOut(float startTime = 0, float startValue = 0, float endTime = 1, float endValue = 1);

    float Evaluate(float time) const;
    float EndTime() const { return keys.empty() ? 0 : keys.back().time; }
};

/// A colour from time 0 to 1; white without keys. In content: one colour's name or text,
/// or a list of keys such as `[[0, red], [1, "#FF000000"]]`.
struct Gradient {
    struct Key {
        float time = 0;
        Color color;
    };

    /// In order of time.
    std::vector<Key> keys;

    Color Evaluate(float time) const;
};

DECLARE_VALUE_CODEC(Curve);
DECLARE_VALUE_CODEC(Gradient);
