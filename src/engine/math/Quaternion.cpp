#include "engine/math/Quaternion.h"

#include <glm/gtc/quaternion.hpp>

namespace {

Quaternion Blend(Quaternion a, float weightA, Quaternion b, float weightB) {
    if (Quaternion::Dot(a, b) < 0) weightB = -weightB;
    return Quaternion{a.x * weightA + b.x * weightB, a.y * weightA + b.y * weightB, a.z * weightA + b.z * weightB,
                      a.w * weightA + b.w * weightB}
        .Normalized();
}

float WrappedDegrees(double radians) {
    constexpr double RoundingNoise = 1e-4;
    const double degrees = glm::degrees(radians);
    const auto wrapped = static_cast<float>(degrees < -RoundingNoise ? degrees + 360 : std::fmax(degrees, 0));
    return wrapped < 360 ? wrapped : 0;
}

} // namespace

Quaternion Quaternion::Euler(Vector3 degrees) {
    return AngleAxis(degrees.y, Vector3::Up) * AngleAxis(degrees.x, Vector3::Right) *
           AngleAxis(degrees.z, Vector3::Forward);
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    axis = axis.Normalized();
    if (axis == Vector3::Zero) return {};
    const float half = degrees * Math::DegreesToRadians / 2;
    axis *= std::sin(half);
    return {axis.x, axis.y, axis.z, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    forward = forward.Normalized();
    if (forward == Vector3::Zero) return {};
    const Vector3 right = Vector3::Cross(up.Normalized(), forward).Normalized();
    if (right == Vector3::Zero) return FromTo(Vector3::Forward, forward);
    up = Vector3::Cross(forward, right);
    const glm::quat result =
        glm::quat_cast(glm::mat3(right.x, right.y, right.z, up.x, up.y, up.z, forward.x, forward.y, forward.z));
    return {result.x, result.y, result.z, result.w};
}

Quaternion Quaternion::FromTo(Vector3 from, Vector3 to) {
    from = from.Normalized();
    to = to.Normalized();
    const float cosine = Vector3::Dot(from, to);
    if (cosine < -0.999999f)
        return AngleAxis(180, Vector3::Cross(from, std::fabs(from.x) < 0.9f ? Vector3::Right : Vector3::Forward));
    const Vector3 axis = Vector3::Cross(from, to);
    return Quaternion{axis.x, axis.y, axis.z, 1 + cosine}.Normalized();
}

Vector3 Quaternion::EulerAngles() const {
    const glm::dmat3 axes = glm::mat3_cast(glm::normalize(glm::dquat(w, x, y, z)));
    const glm::dvec3 right = axes[0], up = axes[1], forward = axes[2];
    const double level = std::hypot(forward.x, forward.z);
    // At the poles yaw and roll turn about one axis, and `forward` no longer tells the yaw.
    if (level < 1e-4) return {forward.y < 0 ? 90.0f : 270.0f, WrappedDegrees(std::atan2(-right.z, right.x)), 0};
    return {WrappedDegrees(std::atan2(-forward.y, level)), WrappedDegrees(std::atan2(forward.x, forward.z)),
            WrappedDegrees(std::atan2(right.y, up.y))};
}

Quaternion Quaternion::Normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    return length > 0 ? Quaternion{x / length, y / length, z / length, w / length} : Identity;
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The arc cosine of the dot product would be too coarse near zero.
    const Quaternion turn = a.Inverse() * b;
    return 2 * std::atan2(Vector3{turn.x, turn.y, turn.z}.Length(), std::fabs(turn.w)) * Math::RadiansToDegrees;
}

Quaternion Quaternion::Lerp(Quaternion from, Quaternion to, float t) {
    t = Math::Clamp01(t);
    return Blend(from, 1 - t, to, t);
}

Quaternion Quaternion::Slerp(Quaternion from, Quaternion to, float t) {
    const float cosine = std::fabs(Dot(from, to));
    if (cosine > 0.9995f) return Lerp(from, to, t);
    t = Math::Clamp01(t);
    const float arc = std::acos(cosine);
    return Blend(from, std::sin((1 - t) * arc), to, std::sin(t * arc));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    return angle <= maxDegrees || angle == 0 ? to : Slerp(from, to, maxDegrees / angle);
}
