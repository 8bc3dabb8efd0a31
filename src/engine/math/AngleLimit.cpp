#include "engine/math/AngleLimit.h"

namespace {

/// Of c + |d| below: a side test beyond it puts the direction more than 0.006 degrees from the limit, where the
/// rounding of either test is some 1e-5 degrees.
constexpr float SureSide = 1e-4f;

} // namespace

AngleLimit::AngleLimit(float degrees)
    : _degrees(degrees),
      _cos(std::cos(degrees * Math::DegreesToRadians)),
      _sin(std::sin(degrees * Math::DegreesToRadians)),
      _exactOnly(!(degrees >= 1 && degrees <= 179)) {}

// With the cross product's length c and the dot product d that the angle is worked out from, c cos(limit) - d
// sin(limit) is the length of (d, c) times the sine of the angle less the limit: its sign tells the side.
bool AngleLimit::Admits(Vector3 from, Vector3 to) const {
    if (_exactOnly || from.SquaredLength() * to.SquaredLength() < 1e-30f) return Vector3::Angle(from, to) <= _degrees;
    const float across = Vector3::Cross(from, to).Length(), along = Vector3::Dot(from, to);
    const float side = across * _cos - along * _sin, sure = SureSide * (across + std::fabs(along));
    if (side < -sure) return true;
    if (side > sure) return false;
    return Vector3::Angle(from, to) <= _degrees;
}
