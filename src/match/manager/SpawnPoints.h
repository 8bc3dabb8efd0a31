#pragma once
#include "core/Team.h"
#include "engine/scene/SceneObject.h"

#include <array>
#include <span>

struct MatchSpawnPoint {
    Ref<Engine::SceneObject> spawnTransform;
    bool isEmpty = true;
};

/// The spawn points of the loaded map, and which of them are taken.
class SpawnPoints {
public:
    /// Which of the free points to take.
    enum class Pick { Random, Last, Fourth };

    /// Only so many points of a team are ever freed again.
    static constexpr int ScannedPerTeam = 4;

    /// Collects the scenes' points, all free. False, changing nothing, while there are none.
    bool Gather();
    /// In the order of their slots. Team None has the neutral ones.
    std::vector<MatchSpawnPoint>& Of(Team team) { return _points.at(static_cast<size_t>(team)); }
    /// The team's first point, left as it is, when none is free.
    Ref<Engine::SceneObject> Take(Team team, Pick pick);
    /// The neutral point with the largest sum of distances to these places; empty when there are none.
    Ref<Engine::SceneObject> FarthestFrom(std::span<const Vector3> places);

private:
    std::array<std::vector<MatchSpawnPoint>, 3> _points;
};
