/*
 * Supplies float vectors of two, three and four components as plain values, whose operators return
 * new vectors so that calls can be chained. Lengths, distances, clamping and nearness all come
 * down to the squared length, and the compound assignments to the plain operators. The named
 * constants are only declared inside their structs and defined after them, because a struct is
 * incomplete within its own body and cannot yet hold a constexpr value of itself.
 */
#pragma once
#include "base/Described.h"
#include "engine/math/Math.h"

// Vectors start at zero. `==` is exact; `IsNear` allows for rounding. Interpolation clamps its factor, and a vector too
// short to have a direction normalises to zero. In content they are `[x, y, z]`, or one number for all components.

struct Vector2 {
    float x = 0, y = 0;

    static const Vector2 Zero, One, Up, Down, Left, Right;

    constexpr float SquaredLength() const { return x * x + y * y; }
    float Length() const { return std::sqrt(SquaredLength()); }
    Vector2 Normalized() const;
    Vector2 ClampedTo(float maxLength) const;
    // The squared limit means a distance below 0.00001, whatever the size of the numbers. From 128
    // up, neighbouring floats lie further apart than that, so there only equal coordinates pass.
    bool IsNear(Vector2 other) const { return (*this - other).SquaredLength() < 1e-10f; }
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y); }
    /// "(1.0, 2.5)"
    std::string ToString() const;

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
    // Factors outside 0 to 1 carry on past the ends: from 2 to 4 with 1.5 gives 5.
    static constexpr Vector2 LerpUnclamped(Vector2 from, Vector2 to, float t) { return from + (to - from) * t; }
    static constexpr Vector2 Lerp(Vector2 from, Vector2 to, float t) {
        return LerpUnclamped(from, to, Math::Clamp01(t));
    }
    static Vector2 MoveTowards(Vector2 from, Vector2 to, float maxStep) {
        // Clamping the difference prevents overshoot: from (0, 0) to (10, 0) with a step of 3
        // gives (3, 0). Within reach the whole difference is added, which may miss `to` by
        // rounding, whereas the `Vector3` version returns `to` itself.
        return from + (to - from).ClampedTo(maxStep);
    }
    // `fmin` and `fmax` pass over a NaN when the other value is a number.
    static Vector2 Min(Vector2 a, Vector2 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y)}; }
    static Vector2 Max(Vector2 a, Vector2 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y)}; }

    // Any index but 0 reaches y, so callers must keep to 0 and 1.
    constexpr float& operator[](int axis) { return axis == 0 ? x : y; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : y; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator+(Vector2 other) const { return {x + other.x, y + other.y}; }
    constexpr Vector2 operator-(Vector2 other) const { return {x - other.x, y - other.y}; }
    // Multiplies component by component, as for scaling or mirroring; `Dot` gives the single
    // number.
    constexpr Vector2 operator*(Vector2 other) const { return {x * other.x, y * other.y}; }
    constexpr Vector2 operator*(float factor) const { return {x * factor, y * factor}; }
    constexpr Vector2 operator/(float divisor) const { return {x / divisor, y / divisor}; }
    friend constexpr Vector2 operator*(float factor, Vector2 vector) { return vector * factor; }
    constexpr Vector2& operator+=(Vector2 other) { return *this = *this + other; }
    constexpr Vector2& operator-=(Vector2 other) { return *this = *this - other; }
    constexpr Vector2& operator*=(float factor) { return *this = *this * factor; }
    constexpr Vector2& operator/=(float divisor) { return *this = *this / divisor; }
    constexpr bool operator==(const Vector2&) const = default;
};

inline constexpr Vector2 Vector2::Zero{0, 0}, Vector2::One{1, 1}, Vector2::Up{0, 1}, Vector2::Down{0, -1},
    Vector2::Left{-1, 0}, Vector2::Right{1, 0};

// x points right, y up and z forward.
struct Vector3 {
    float x = 0, y = 0, z = 0;

    static const Vector3 Zero, One, Up, Down, Left, Right, Forward, Back;

    static constexpr Vector3 From(Vector2 xy, float z = 0) { return {xy.x, xy.y, z}; }
    constexpr Vector2 Xy() const { return {x, y}; }
    // The result's y holds this vector's z: (1, 2, 3) gives (1, 3).
    constexpr Vector2 Xz() const { return {x, z}; }
    constexpr Vector3 WithY(float value) const { return {x, value, z}; }

    constexpr float SquaredLength() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(SquaredLength()); }
    Vector3 Normalized() const {
        const float length = Length();
        // The cut-off keeps rounding noise from being blown up into a direction. Callers get a
        // length of about 1 or exactly zero, and `Vector2` shares the rule by passing through
        // here.
        return length > 1e-5f ? *this / length : Vector3{};
    }
    Vector3 ClampedTo(float maxLength) const;
    Vector3 Abs() const { return {std::fabs(x), std::fabs(y), std::fabs(z)}; }
    bool IsNear(Vector3 other) const { return (*this - other).SquaredLength() < 1e-10f; }
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
    /// "(1.0, 2.5, 0.0)"
    std::string ToString() const;

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// `Cross(Up, Forward)` is `Right`.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        // Parallel vectors give zero, and swapping the arguments flips the sign. For unit vectors
        // the length is the sine of the angle between them.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    /// From 0 to 180; 0 when either is zero.
    static float Angle(Vector3 from, Vector3 to);
    static constexpr Vector3 LerpUnclamped(Vector3 from, Vector3 to, float t) { return from + (to - from) * t; }
    static constexpr Vector3 Lerp(Vector3 from, Vector3 to, float t) {
        return LerpUnclamped(from, to, Math::Clamp01(t));
    }
    static Vector3 MoveTowards(Vector3 from, Vector3 to, float maxStep);
    // The turn is limited in radians, whereas `Angle` answers in degrees. Direction and length
    // have separate limits.
    static Vector3 RotateTowards(Vector3 from, Vector3 to, float maxRadians, float maxLengthStep = 0);
    static Vector3 Project(Vector3 vector, Vector3 onto);
    // The normal may have any length, since `Project` divides by its square; a zero normal leaves
    // the vector as it is.
    static Vector3 ProjectOnPlane(Vector3 vector, Vector3 normal) { return vector - Project(vector, normal); }
    static constexpr Vector3 Reflect(Vector3 direction, Vector3 normal) {
        // The normal must have length 1: (1, -1, 0) against (0, 1, 0) has a dot of -1 and becomes
        // (1, 1, 0). A normal of length 2 would make the correction four times too large.
        return direction - normal * (2 * Dot(normal, direction));
    }
    static Vector3 Min(Vector3 a, Vector3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
    static Vector3 Max(Vector3 a, Vector3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }

    // Lets loops run over the axes 0 to 2; higher indices also reach z.
    constexpr float& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator+(Vector3 other) const { return {x + other.x, y + other.y, z + other.z}; }
    constexpr Vector3 operator-(Vector3 other) const { return {x - other.x, y - other.y, z - other.z}; }
    constexpr Vector3 operator*(Vector3 other) const { return {x * other.x, y * other.y, z * other.z}; }
    constexpr Vector3 operator*(float factor) const { return {x * factor, y * factor, z * factor}; }
    constexpr Vector3 operator/(float divisor) const { return {x / divisor, y / divisor, z / divisor}; }
    friend constexpr Vector3 operator*(float factor, Vector3 vector) { return vector * factor; }
    constexpr Vector3& operator+=(Vector3 other) { return *this = *this + other; }
    constexpr Vector3& operator-=(Vector3 other) { return *this = *this - other; }
    constexpr Vector3& operator*=(float factor) { return *this = *this * factor; }
    constexpr Vector3& operator/=(float divisor) { return *this = *this / divisor; }
    // Any NaN component makes a vector unequal even to itself, while 0 and -0 are equal.
    constexpr bool operator==(const Vector3&) const = default;
};

inline constexpr Vector3 Vector3::Zero{0, 0, 0}, Vector3::One{1, 1, 1}, Vector3::Up{0, 1, 0}, Vector3::Down{0, -1, 0},
    Vector3::Left{-1, 0, 0}, Vector3::Right{1, 0, 0}, Vector3::Forward{0, 0, 1}, Vector3::Back{0, 0, -1};

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    // By the usual convention w is 1 for a point, which a matrix's translation moves, and 0 for a
    // direction, which it does not.
    static constexpr Vector4 From(Vector3 xyz, float w) { return {xyz.x, xyz.y, xyz.z, w}; }
    constexpr Vector3 Xyz() const { return {x, y, z}; }
    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    constexpr float& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : axis == 2 ? z : w; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : axis == 2 ? z : w; }
    constexpr Vector4 operator+(Vector4 other) const { return {x + other.x, y + other.y, z + other.z, w + other.w}; }
    constexpr Vector4 operator-(Vector4 other) const { return {x - other.x, y - other.y, z - other.z, w - other.w}; }
    constexpr Vector4 operator*(float factor) const { return {x * factor, y * factor, z * factor, w * factor}; }
    constexpr bool operator==(const Vector4&) const = default;
};

DECLARE_VALUE_CODEC(Vector2);
DECLARE_VALUE_CODEC(Vector3);
DECLARE_VALUE_CODEC(Vector4);
