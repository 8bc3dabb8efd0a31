#pragma once
#include "engine/math/Vector.h"

#include <algorithm>
#include <optional>

namespace Utils {

/// Maps angles from -180 upward into [-180, 180). Lower ones stay below -180.
inline float Angle360to180(float degrees) {
    return std::fmod(degrees + 180, 360.0f) - 180;
}

inline bool AproximatelyEquals(float a, float b, float tolerance) {
    return std::fabs(a - b) <= tolerance;
}

/// Maps `inA` to `outA` and `inB` to `outB`, without clamping.
constexpr float LinearTranfer(float value, float inA, float inB, float outA, float outB) {
    return ((value - inB) * outA + (inA - value) * outB) / (inA - inB);
}

/// Of those that are present.
constexpr std::optional<float> NullableMin(std::optional<float> a, std::optional<float> b) {
    return a && b ? std::min(a, b) : a ? a : b;
}
constexpr std::optional<float> NullableMax(std::optional<float> a, std::optional<float> b) {
    return std::max(a, b);
}

constexpr Vector2 Scale(Vector2 v, float sx, float sy) {
    return {v.x * sx, v.y * sy};
}
constexpr Vector3 Scale(Vector3 v, float sx, float sy, float sz) {
    return {v.x * sx, v.y * sy, v.z * sz};
}

/// Shrinks `value`, keeping its proportions, until it fits `target` on every axis where neither is zero.
constexpr Vector3 ResizeToFit(Vector3 value, Vector3 target) {
    for (int axis = 0; axis < 3; ++axis)
        if (value[axis] != 0 && target[axis] != 0 && value[axis] > target[axis]) value *= target[axis] / value[axis];
    return value;
}

/// A touch's movement over its own time step, rescaled to the frame's.
inline Vector2 FixedTouchDelta(Vector2 movement, float touchSeconds, float frameSeconds) {
    const float ratio = frameSeconds / touchSeconds;
    return ratio == 0 || !std::isfinite(ratio) ? movement : movement * ratio;
}

// clang-format off
template <class Vector> void SetX(Vector& v, float x) { v.x = x; }
template <class Vector> void SetY(Vector& v, float y) { v.y = y; }
inline void SetZ(Vector3& v, float z) { v.z = z; }
template <class Vector> void AddX(Vector& v, float x) { v.x += x; }
template <class Vector> void AddY(Vector& v, float y) { v.y += y; }
inline void AddZ(Vector3& v, float z) { v.z += z; }
// clang-format on

} // namespace Utils
