#pragma once
#include "core/Team.h"
#include "engine/scene/Layers.h"

/// Each team's own layers, as an ultimate of the other team sees them.
struct TeamMasks {
    DESCRIBED(TeamMasks)

    static constexpr int LevelLayer = 0;
    static constexpr LayerMask Level = LayerMask::Of({LevelLayer});

    LayerMask EnemiesOf(Team team) const { return team == Team::A ? _teamBMask : _teamAMask; }

    LayerMask _teamAMask, _teamBMask;
};
