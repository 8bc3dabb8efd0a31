/*
 * Eases, wraps, compares and rounds scalars. The angle functions rest on Repeat, which is what
 * lets a turn cross 360 degrees the short way.
 */
#include "engine/math/Math.h"

#include <algorithm>

namespace Math {

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    return LerpUnclamped(from, to, t * t * (3 - 2 * t));
}

float MoveTowards(float from, float to, float maxStep) {
    return std::fabs(to - from) <= maxStep ? to : from + Sign(to - from) * maxStep;
}

float Repeat(float value, float length) {
    // Rounding in the division or product could land just outside the range, hence the clamp.
    return Clamp(value - std::floor(value / length) * length, 0.0f, length);
}
float PingPong(float value, float length) {
    return length - std::fabs(Repeat(value, length * 2) - length);
}

float DeltaAngle(float from, float to) {
    // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20.
    const float turn = Repeat(to - from, 360);
    return turn > 180 ? turn - 360 : turn;
}

float LerpAngle(float from, float to, float t) {
    return from + DeltaAngle(from, to) * Clamp01(t);
}

bool Approximately(float a, float b) {
    // The comparison is strict, so the tiny floor is what lets two zeros match.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8 * Epsilon);
}

float RoundHalfToEven(float value) {
    return std::nearbyint(value);
}

double RoundHalfToEven(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(value * scale) / scale;
}

int TruncateToInt(double value) {
    // Casting an out-of-range double to int is undefined; NaN fails this test too.
    return std::fabs(value) < 0x1p31 ? static_cast<int>(value) : std::numeric_limits<int>::min();
}

} // namespace Math
