#pragma once
#include "core/Team.h"
#include "engine/scene/Component.h"

/// Where players enter the map, at their feet and facing forward. Its object is tagged "SpawnPoint".
class SpawnPoint final : public Engine::Component {
    ENGINE_COMPONENT(SpawnPoint)

public:
    /// None for a neutral point.
    Team GetTeam() const { return _team; }
    /// Its place among the team's points.
    int Slot() const { return _slot; }

private:
    Team _team = Team::None;
    int _slot = 0;
};
