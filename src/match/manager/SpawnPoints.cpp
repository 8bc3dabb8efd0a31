/*
 * Sorts the map's tagged markers into one list per team and hands out points from them. Gather has
 * to succeed before Take, which marks the point it returns as used; FarthestFrom only looks at the
 * neutral points and marks nothing.
 */
#include "match/manager/SpawnPoints.h"

#include "engine/math/Random.h"
#include "engine/scene/Scenes.h"
#include "match/markers/SpawnPoint.h"

#include <algorithm>

using namespace Engine;

bool SpawnPoints::Gather() {
    std::vector<Ref<SpawnPoint>> markers;
    for (const Ref<SceneObject> tagged : Scenes::FindAllWithTag("SpawnPoint"))
        if (const Ref<SpawnPoint> marker = tagged->GetComponent<SpawnPoint>()) markers.push_back(marker);
    if (markers.empty()) return false;

    // Points that share a slot keep the order in which they were found.
    std::ranges::stable_sort(markers, {}, [](Ref<SpawnPoint> marker) { return marker->Slot(); });
    _points = {};
    for (const Ref<SpawnPoint> marker : markers) Of(marker->GetTeam()).push_back({marker->GetObject()});
    return true;
}

Ref<SceneObject> SpawnPoints::Take(Team team, Pick pick) {
    std::vector<MatchSpawnPoint*> free;
    for (MatchSpawnPoint& point : Of(team))
        if (point.isEmpty) free.push_back(&point);
    if (free.empty()) return Of(team).at(0).spawnTransform;

    const int last = static_cast<int>(free.size()) - 1;
    // The index counts free points, not slots. With six free, Last takes index 5 and Fourth index
    // 3; with two free, both take index 1.
    const int index = pick == Pick::Random   ? Random::Range(0, last + 1)
                      : pick == Pick::Fourth ? std::min(3, last)
                                             : last;
    free[index]->isEmpty = false;
    return free[index]->spawnTransform;
}

Ref<SceneObject> SpawnPoints::FarthestFrom(std::span<const Vector3> places) {
    Ref<SceneObject> farthest;
    float largestSum = 0;
    for (const MatchSpawnPoint& point : Of(Team::None)) {
        float sum = 0;
        for (const Vector3 place : places) sum += Vector3::Distance(point.spawnTransform->Position(), place);
        // Equal sums keep the earlier point, and a sum of zero never wins, so an empty list of
        // places gives an empty result.
        if (sum <= largestSum) continue;
        largestSum = sum;
        farthest = point.spawnTransform;
    }
    return farthest;
}
