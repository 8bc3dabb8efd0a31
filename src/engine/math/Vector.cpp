/*
 * Holds the longer vector operations; the two-dimensional ones borrow the three-dimensional code
 * with z at 0.
 */
#include "engine/math/Vector.h"

#include "base/Format.h"
#include "engine/math/Quaternion.h"

Vector2 Vector2::Normalized() const {
    return Vector3::From(*this).Normalized().Xy();
}
Vector2 Vector2::ClampedTo(float maxLength) const {
    return Vector3::From(*this).ClampedTo(maxLength).Xy();
}
std::string Vector2::ToString() const {
    return Format("({0:F1}, {1:F1})", x, y);
}

Vector3 Vector3::ClampedTo(float maxLength) const {
    return SquaredLength() > maxLength * maxLength ? Normalized() * maxLength : *this;
}

std::string Vector3::ToString() const {
    return Format("({0:F1}, {1:F1}, {2:F1})", x, y, z);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    if (from.SquaredLength() * to.SquaredLength() < 1e-30f) return 0;
    // Unlike an arc cosine, this stays accurate near 0 and 180 degrees and needs no unit vectors.
    return std::atan2(Cross(from, to).Length(), Dot(from, to)) * Math::RadiansToDegrees;
}

Vector3 Vector3::MoveTowards(Vector3 from, Vector3 to, float maxStep) {
    const float distance = Distance(from, to);
    // With a negative `maxStep` and equal points, only the second test prevents a division by
    // zero.
    return distance <= maxStep || distance == 0 ? to : from + (to - from) / distance * maxStep;
}

Vector3 Vector3::RotateTowards(Vector3 from, Vector3 to, float maxRadians, float maxLengthStep) {
    // Without two directions there is no turn to make, so the tip moves straight.
    if (from.IsNear(Zero) || to.IsNear(Zero)) return MoveTowards(from, to, maxLengthStep);
    const Quaternion turn =
        Quaternion::RotateTowards({}, Quaternion::FromTo(from, to), maxRadians * Math::RadiansToDegrees);
    return turn * from.Normalized() * Math::MoveTowards(from.Length(), to.Length(), maxLengthStep);
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onto) {
    const float squaredLength = onto.SquaredLength();
    // Dividing by the squared length lets `onto` have any length: (3, 4, 0) onto (2, 0, 0) is 6 /
    // 4 times it, (3, 0, 0).
    return squaredLength > 0 ? onto * (Dot(vector, onto) / squaredLength) : Zero;
}
