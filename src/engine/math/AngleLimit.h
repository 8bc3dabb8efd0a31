#pragma once
#include "engine/math/Vector.h"

/// Answers `Vector3::Angle(from, to) <= degrees` for a limit that is used many times, always as that would: away from
/// the limit by a side test, and near it by working out the angle itself.
class AngleLimit {
public:
    explicit AngleLimit(float degrees = 0);

    float Degrees() const { return _degrees; }
    bool Admits(Vector3 from, Vector3 to) const;

private:
    float _degrees;
    float _cos, _sin;
    /// A limit below one degree or above 179 always works out the angle.
    bool _exactOnly;
};
