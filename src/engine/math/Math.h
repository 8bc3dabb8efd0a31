#pragma once
#include <cmath>
#include <limits>

/// Scalar helpers. Angles are in degrees unless a name says radians.
namespace Math {

inline constexpr float Pi = 3.14159274f;
inline constexpr float DegreesToRadians = Pi / 180;
inline constexpr float RadiansToDegrees = 180 / Pi;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float MaxFloat = std::numeric_limits<float>::max();
/// The smallest positive float.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

/// Unlike `std::clamp`, defined for `low > high`: the lower bound is tested first.
template <class T> constexpr T Clamp(T value, T low, T high) {
    return value < low ? low : value > high ? high : value;
}
constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}
/// +1 for zero.
constexpr float Sign(float value) {
    return value >= 0 ? 1.0f : -1.0f;
}

constexpr float LerpUnclamped(float from, float to, float t) {
    return from + (to - from) * t;
}
constexpr float Lerp(float from, float to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}
/// Where `value` lies between the two, from 0 to 1; 0 when they are equal.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}
float SmoothStep(float from, float to, float t);
float MoveTowards(float from, float to, float maxStep);

/// Wraps into [0, length].
float Repeat(float value, float length);
/// Runs from 0 to `length` and back.
float PingPong(float value, float length);
/// The shortest turn, in (-180, 180].
float DeltaAngle(float from, float to);
float LerpAngle(float from, float to, float t);

/// Equal to within a millionth of the larger magnitude.
bool Approximately(float a, float b);

float RoundHalfToEven(float value);
double RoundHalfToEven(double value, int decimals = 0);

/// Conversions to `int` give its lowest value for NaN or a number out of range.
int TruncateToInt(double value);
inline int FloorToInt(double value) {
    return TruncateToInt(std::floor(value));
}
inline int CeilToInt(double value) {
    return TruncateToInt(std::ceil(value));
}
/// Halves go to the even neighbour.
inline int RoundToInt(double value) {
    return TruncateToInt(RoundHalfToEven(value));
}

} // namespace Math
