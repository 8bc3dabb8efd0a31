/*
 * Walks a navigation path corner by corner and turns directions into move and aim input. Corner
 * distances ignore height, so slopes and steps do not delay reaching one.
 */
#include "bots/Steering.h"

using namespace Engine;

namespace {

Vector3 Level(Vector3 vector) {
    return {vector.x, 0, vector.z};
}

float Elevation(Vector3 vector) {
    // Rounding can push the quotient just past 1, where asin gives no number.
    return std::asin(Math::Clamp(vector.y / vector.Length(), -1.0f, 1.0f)) * Math::RadiansToDegrees;
}

} // namespace

bool PathFollower::Calculate(Vector3 from, std::optional<Vector3> destination) {
    Clear();
    return !destination || Navigation::FindPath(from, *destination, _path);
}

void PathFollower::Clear() {
    _currentCorner = 0;
    _path.corners.clear();
}

PathFollower::Progress PathFollower::Advance(Vector3 position, float reach) {
    const Vector3 offset = Level(_path.corners.at(_currentCorner) - position);
    if (offset.Length() >= reach) return {offset};

    ++_currentCorner;
    if (HasCornerAhead()) return {.offset = Level(_path.corners[_currentCorner] - position), .turned = true};
    // Clearing makes HasCornerAhead false, so Advance must not be called again before a new
    // Calculate.
    Clear();
    return {.offset = offset, .arrived = true};
}

Vector2 Steering::MoveInput(const SceneObject& body, Vector3 offset, float gain) {
    return (body.InverseTransformDirection(offset).Xz() * gain).ClampedTo(1);
}

Vector2 Steering::AimError(const SceneObject& body, Vector3 aim, Vector3 direction) {
    const Vector3 local = body.InverseTransformDirection(direction);
    // Aiming 10 degrees up at something 25 degrees up gives -15, which means look up.
    return {Vector3::Angle(Level(local), Vector3::Forward) * Math::Sign(local.x), Elevation(aim) - Elevation(local)};
}
