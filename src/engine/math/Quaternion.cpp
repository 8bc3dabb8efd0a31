/*
 * Builds rotations from angles, axes and directions, reads Euler angles back, and blends between
 * rotations. Angles are read through AxesOf, which works out the three axes once so that pitch,
 * yaw and roll can share them. Lerp and Slerp both end in Blend, which takes the short way round
 * and normalises, so they only have to supply weights.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace {

Quaternion Blend(Quaternion a, float weightA, Quaternion b, float weightB) {
    // A quaternion and its negation are the same rotation, so a negative dot product means that
    // the negated `b` is the nearer one.
    if (Quaternion::Dot(a, b) < 0) weightB = -weightB;
    return Quaternion{a.x * weightA + b.x * weightB, a.y * weightA + b.y * weightB, a.z * weightA + b.z * weightB,
                      a.w * weightA + b.w * weightB}
        .Normalized();
}

float WrappedDegrees(double radians) {
    constexpr double RoundingNoise = 1e-4;
    const double degrees = glm::degrees(radians);
    // Noise just below zero becomes 0 instead of nearly 360: -0.00005 gives 0, while -90 gives
    // 270.
    const auto wrapped = static_cast<float>(degrees < -RoundingNoise ? degrees + 360 : std::fmax(degrees, 0));
    return wrapped < 360 ? wrapped : 0;
}

/// A rotation's axes, worked out in double, and the length of its forward axis on the level.
struct Axes {
    glm::dvec3 right, up, forward;
    double level = 0;
};

Axes AxesOf(Quaternion rotation) {
    // The conversion to a matrix expects unit length, and glm's constructor takes w first.
    const glm::dmat3 axes = glm::mat3_cast(glm::normalize(glm::dquat(rotation.w, rotation.x, rotation.y, rotation.z)));
    return {axes[0], axes[1], axes[2], std::hypot(axes[2].x, axes[2].z)};
}

// At the poles yaw and roll turn about one axis, and `forward` no longer tells the yaw.
bool AtPole(const Axes& axes) {
    // For unit axes the level length is the cosine of the pitch, so this covers about 0.006
    // degrees around straight up and down.
    return axes.level < 1e-4;
}

float PitchOf(const Axes& axes) {
    // Looking down has a negative y and is pitch 90; looking up is -90, written as 270.
    if (AtPole(axes)) return axes.forward.y < 0 ? 90.0f : 270.0f;
    return WrappedDegrees(std::atan2(-axes.forward.y, axes.level));
}

float YawOf(const Axes& axes) {
    // With the roll taken as 0 at a pole, the right axis is (cos yaw, 0, -sin yaw) and still tells
    // the yaw.
    return WrappedDegrees(AtPole(axes) ? std::atan2(-axes.right.z, axes.right.x)
                                       : std::atan2(axes.forward.x, axes.forward.z));
}

float RollOf(const Axes& axes) {
    // Both y parts carry the cosine of the pitch as a factor, which cancels in the arc tangent.
    return AtPole(axes) ? 0 : WrappedDegrees(std::atan2(axes.right.y, axes.up.y));
}

} // namespace

Quaternion Quaternion::Euler(Vector3 degrees) {
    // The rightmost factor acts first, so changing the order changes what the angles mean, and
    // RollOf, PitchOf and YawOf would no longer undo it.
    return AngleAxis(degrees.y, Vector3::Up) * AngleAxis(degrees.x, Vector3::Right) *
           AngleAxis(degrees.z, Vector3::Forward);
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    axis = axis.Normalized();
    if (axis == Vector3::Zero) return {};
    // One call works out both, to the same bits as the two functions (checked over every float): a pose turns
    // three of these for each rotation key that moved.
    float sine = 0, cosine = 0;
    ::sincosf(degrees * Math::DegreesToRadians / 2, &sine, &cosine);
    axis *= sine;
    return {axis.x, axis.y, axis.z, cosine};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    forward = forward.Normalized();
    if (forward == Vector3::Zero) return {};
    const Vector3 right = Vector3::Cross(up.Normalized(), forward).Normalized();
    // An `up` that is zero or parallel to `forward` leaves no right axis, so the roll is whatever
    // the shortest arc gives.
    if (right == Vector3::Zero) return FromTo(Vector3::Forward, forward);
    // The given `up` may lean towards `forward`; this one is at right angles to both other axes,
    // as a rotation matrix needs.
    up = Vector3::Cross(forward, right);
    const glm::quat result =
        glm::quat_cast(glm::mat3(right.x, right.y, right.z, up.x, up.y, up.z, forward.x, forward.y, forward.z));
    return {result.x, result.y, result.z, result.w};
}

Quaternion Quaternion::FromTo(Vector3 from, Vector3 to) {
    from = from.Normalized();
    to = to.Normalized();
    const float cosine = Vector3::Dot(from, to);
    // For opposite vectors the cross product vanishes and 1 + cosine nears 0. Any perpendicular
    // axis serves for the half turn; it is crossed from a world axis that `from` is not close to.
    if (cosine < -0.999999f)
        return AngleAxis(180, Vector3::Cross(from, std::fabs(from.x) < 0.9f ? Vector3::Right : Vector3::Forward));
    const Vector3 axis = Vector3::Cross(from, to);
    // The cross product's length is the sine of the angle, so these parts are the wanted
    // quaternion times twice the cosine of the half angle. Normalising removes that factor without
    // trigonometry.
    return Quaternion{axis.x, axis.y, axis.z, 1 + cosine}.Normalized();
}

Vector3 Quaternion::EulerAngles() const {
    const Axes axes = AxesOf(*this);
    return {PitchOf(axes), YawOf(axes), RollOf(axes)};
}

float Quaternion::PitchDegrees() const {
    return PitchOf(AxesOf(*this));
}

float Quaternion::YawDegrees() const {
    return YawOf(AxesOf(*this));
}

Quaternion Quaternion::Normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    return length > 0 ? Quaternion{x / length, y / length, z / length, w / length} : Identity;
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The arc cosine of the dot product would be too coarse near zero.
    const Quaternion turn = a.Inverse() * b;
    // Dropping the sign of w treats a quaternion and its negation alike, which keeps the angle
    // within 0 to 180.
    return 2 * std::atan2(Vector3{turn.x, turn.y, turn.z}.Length(), std::fabs(turn.w)) * Math::RadiansToDegrees;
}

Quaternion Quaternion::Lerp(Quaternion from, Quaternion to, float t) {
    t = Math::Clamp01(t);
    return Blend(from, 1 - t, to, t);
}

Quaternion Quaternion::Slerp(Quaternion from, Quaternion to, float t) {
    const float cosine = std::fabs(Dot(from, to));
    // Near-equal rotations make both sine weights vanish, so the linear blend takes over.
    if (cosine > 0.9995f) return Lerp(from, to, t);
    t = Math::Clamp01(t);
    const float arc = std::acos(cosine);
    // The usual division by the sine of the arc is left out because Blend normalises.
    return Blend(from, std::sin((1 - t) * arc), to, std::sin(t * arc));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    // The test for 0 matters when maxDegrees is negative, as it prevents a division by zero.
    // Otherwise a negative step stays at `from`, since Slerp clamps.
    return angle <= maxDegrees || angle == 0 ? to : Slerp(from, to, maxDegrees / angle);
}
