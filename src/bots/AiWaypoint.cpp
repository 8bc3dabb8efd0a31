/*
 * Lists the waypoint's fields and picks points by scaling a unit-circle offset, whose y becomes z.
 */
#include "bots/AiWaypoint.h"

#include "base/Fields.h"
#include "engine/math/Random.h"

DESCRIBE(AiWaypoint, FIELDS(_category, _radius, _isImportant, _team))

Vector3 AiWaypoint::GetRandomPointInsideRadius() const {
    const Vector2 offset = Engine::Random::InsideUnitCircle() * _radius;
    return Position() + Vector3{offset.x, 0, offset.y};
}
