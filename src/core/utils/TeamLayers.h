#pragma once
#include "core/Team.h"
#include "engine/scene/Layers.h"

/// The physics layers of a team. Any team but A has those of B.
namespace Utils {

/// The hit volumes of its objects.
constexpr int GetTeamHitLayer(Team team) {
    return team == Team::A ? 15 : 16;
}
constexpr int GetTeamLayer(Team team) {
    return team == Team::A ? 18 : 19;
}
constexpr int GetTeamProjectileLayer(Team team) {
    return team == Team::A ? 24 : 25;
}

constexpr bool ContainsLayer(LayerMask mask, int layer) {
    return mask.Contains(layer & 31);
}

} // namespace Utils
