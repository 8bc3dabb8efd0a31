/*
 * Tests positions against a team's flag zone, and sets up the base's coloured marker once the
 * local player is known, since the colours depend on that player's team.
 */
#include "match/markers/FlagSpawn.h"

#include "base/Fields.h"
#include "match/manager/MatchManager.h"
#include "match/markers/DominationBase.h"

DESCRIBE(FlagSpawn, FIELDS(_team, _radius, _height, _spawn))

bool FlagSpawn::Contains(Vector3 position) const {
    const Vector3 offset = position - GetObject().Position();
    // Distance is measured on the ground plane: an offset of 1.2 and 1.6 is exactly 2 and still
    // counts at the default radius.
    return std::hypot(offset.x, offset.z) <= _radius && offset.y <= _height;
}

void FlagSpawn::OnStarted() {
    if (const Ref<MatchManager> matches = MatchManager::Instance())
        matches->EventLocalPlayerSet.Add(this, &FlagSpawn::LocalPlayerSet);
}

void FlagSpawn::LocalPlayerSet(Ref<PlayerController> player) {
    // Every mode plays on the same scene, and the others have no use for the bases.
    const MatchManager& matches = *MatchManager::Instance();
    if (!player || matches.CurrentGameMode() != GameMode::CaptureTheFlag) return;
    // The event can come again; the marker is then kept and only recoloured.
    if (!_marker) _marker = Engine::Instantiate(_spawn, GetObject().Position(), GetObject().LocalRotation());
    _marker->SetColors(_team, matches.LocalPlayerTeam());
}
