/*
 * Gives area modes their shared geometry: it copies the box of the map's DominationObjective, fits
 * the controller's own art to it, and finds which players hold it. SetAreaSize must have found the
 * objective before the inside tests mean anything, so both Initialize and OnStarted call it.
 * PlayersInside and CountInside apply the same Holds test, so the list and the count agree.
 */
#include "match/modes/AreaModeController.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scenes.h"
#include "match/manager/MatchManager.h"
#include "match/markers/DominationObjective.h"
#include "player/controller/PlayerController.h"

#include <algorithm>

using namespace Engine;

DESCRIBE(AreaModeController, FIELDS(_groundLine, _groundPlane), PROPERTIES(OriginalPos, Size))

namespace {

/// The size of the area that the controller's art shows at scale 1.
constexpr Vector3 ArtSize{26, 6, 26};

} // namespace

void AreaModeController::OnStarted() {
    GameModeController::OnStarted();
    SetAreaSize();
}

void AreaModeController::SetAreaSize() {
    const Ref<DominationObjective> objective = Scenes::FindComponent<DominationObjective>();
    if (!objective) return Log::Error("The map has no area to fight over");
    _originalPos = objective->GetObject().Position();
    _size = objective->Size();
    // The stored position is the box's centre, while the art is placed at its floor: a height of 6
    // lowers it by 3.
    GetObject().SetPosition(_originalPos - Vector3::Up * (_size.y / 2));
    // A size of 10 by 6 by 10 gives a scale of about 0.38, 1 and 0.38.
    GetObject().SetLocalScale({_size.x / ArtSize.x, _size.y / ArtSize.y, _size.z / ArtSize.z});
}

bool AreaModeController::IsInside(const PlayerController& player) const {
    // Bounds takes half sizes here. With a height of 6, feet at the floor are tested 2 below the
    // centre and count; feet 2.5 above the centre are tested at 3.5 and do not.
    return Bounds{_originalPos, _size / 2}.Contains(player.GetObject().Position() + player.GetObject().Up());
}

bool AreaModeController::Holds(Ref<PlayerController> player) const {
    // The null test has to come first, as the others dereference the player.
    return player && player->CanScorePoints() && player->IsAlive() && IsInside(*player);
}

AreaModeController::Players AreaModeController::PlayersInside(Team team) const {
    Players inside;
    std::ranges::copy_if(MatchManager::GetPlayersByTeamList(team), std::back_inserter(inside),
                         [this](Ref<PlayerController> player) { return Holds(player); });
    return inside;
}

int AreaModeController::CountInside(Team team) const {
    return static_cast<int>(std::ranges::count_if(MatchManager::GetPlayersByTeamList(team),
                                                  [this](Ref<PlayerController> player) { return Holds(player); }));
}

void AreaModeController::SetGroundColor(Color color) {
    for (const Ref<Renderer> renderer : {_groundLine, _groundPlane}) {
        Material& material = *renderer->OwnMaterial();
        // The alpha is read from each material in turn, since the line and the plane may differ in
        // it.
        material.SetColor(ShaderNames::Tint, {color.r, color.g, color.b, material.GetColor(ShaderNames::Tint).a});
    }
}
