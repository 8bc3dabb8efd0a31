#pragma once
#include "core/Team.h"
#include "engine/scene/Component.h"

/// A round area that bots walk to. Its object is tagged "AiWaypoint".
class AiWaypoint final : public Engine::Component {
    ENGINE_COMPONENT(AiWaypoint)

public:
    enum class WaypointCategory { Path = 0, Base = 1, Sniper = 2, Camp = 3 };

    /// The category and the team are notes for whoever lays out the map; bots ignore them.
    WaypointCategory Category() const { return _category; }
    Team GetTeam() const { return _team; }
    /// It marks an objective.
    bool IsImportant() const { return _isImportant; }
    Vector3 Position() const { return GetObject().Position(); }

    /// At the waypoint's own height.
    Vector3 GetRandomPointInsideRadius() const;
    bool IsInRadius(Vector3 point) const { return Vector3::Distance(Position(), point) < _radius; }

private:
    WaypointCategory _category = WaypointCategory::Path;
    float _radius = 1;
    bool _isImportant = false;
    Team _team = Team::None;
};

ENUM_NAMES(AiWaypoint::WaypointCategory, Path, Base, Sniper, Camp)
