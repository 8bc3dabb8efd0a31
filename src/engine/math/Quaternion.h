#pragma once
#include "engine/math/Vector.h"

/// A rotation; none by default. In content it is three Euler angles, or its four components.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static const Quaternion Identity;

    /// Roll about z, then pitch about x (positive looks down), then yaw about y (positive turns right).
    static Quaternion Euler(Vector3 degrees);
    static Quaternion Euler(float pitch, float yaw, float roll) { return Euler({pitch, yaw, roll}); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    /// Neither vector need be of unit length. A zero `forward` gives no rotation.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up);
    /// The shortest arc.
    static Quaternion FromTo(Vector3 from, Vector3 to);

    /// Each in [0, 360). Straight up or down, the roll is 0.
    Vector3 EulerAngles() const;
    /// Its Euler angles' first and second alone, for less than all three cost.
    float PitchDegrees() const;
    float YawDegrees() const;
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion Normalized() const;
    bool IsFinite() const { return std::isfinite(x + y + z + w); }

    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Angle(Quaternion a, Quaternion b);
    /// Normalised linear blend, the short way round.
    static Quaternion Lerp(Quaternion from, Quaternion to, float t);
    static Quaternion Slerp(Quaternion from, Quaternion to, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

    /// `other` first, then this.
    constexpr Quaternion operator*(Quaternion other) const {
        return {w * other.x + x * other.w + y * other.z - z * other.y,
                w * other.y + y * other.w + z * other.x - x * other.z,
                w * other.z + z * other.w + x * other.y - y * other.x,
                w * other.w - x * other.x - y * other.y - z * other.z};
    }
    constexpr Vector3 operator*(Vector3 vector) const {
        const Vector3 axis{x, y, z};
        const Vector3 twice = Vector3::Cross(axis, vector) * 2;
        return vector + twice * w + Vector3::Cross(axis, twice);
    }
    constexpr Quaternion& operator*=(Quaternion other) { return *this = *this * other; }
    constexpr bool operator==(const Quaternion&) const = default;
};

inline constexpr Quaternion Quaternion::Identity{};

DECLARE_VALUE_CODEC(Quaternion);
