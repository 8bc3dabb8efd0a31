/*
 * Repaints the shared list of materials when the leading team changes, choosing the colour
 * relative to the local player's team.
 */
#include "match/markers/ArenaPropsTint.h"

#include "base/Fields.h"
#include "engine/render/Material.h"
#include "match/manager/MatchManager.h"

DESCRIBE(ArenaPropsTint, FIELDS(_materials, _none, _winning, _losing),
         METHODS(SetTeamNone, SetTeamWinning, SetTeamLosing))

void ArenaPropsTint::SetToTeam(Team leader) {
    // The new leader is stored even as the old one is compared, so repeated calls with the same
    // team cost nothing.
    if (std::exchange(_currentTeam, leader) == leader) return;
    if (leader == Team::None)
        SetTeamNone();
    else if (leader == MatchManager::Instance()->LocalPlayerTeam())
        SetTeamWinning();
    else
        SetTeamLosing();
}

void ArenaPropsTint::SetMeshesToColor(Color color) {
    for (const Ref<Engine::Material> material : _materials) material->SetColor("_Tint", color);
}
