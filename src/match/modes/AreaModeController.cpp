#include "match/modes/AreaModeController.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scenes.h"
#include "match/manager/MatchManager.h"
#include "match/markers/DominationObjective.h"
#include "player/controller/PlayerController.h"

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
    GetObject().SetPosition(_originalPos - Vector3::Up * (_size.y / 2));
    GetObject().SetLocalScale({_size.x / ArtSize.x, _size.y / ArtSize.y, _size.z / ArtSize.z});
}

bool AreaModeController::IsInside(const PlayerController& player) const {
    return Bounds{_originalPos, _size / 2}.Contains(player.GetObject().Position() + player.GetObject().Up());
}

AreaModeController::Players AreaModeController::PlayersInside(Team team) const {
    Players inside;
    for (const Ref<PlayerController> player : MatchManager::GetPlayersByTeamList(team))
        if (player && player->CanScorePoints() && player->IsAlive() && IsInside(*player)) inside.push_back(player);
    return inside;
}

void AreaModeController::SetGroundColor(Color color) {
    for (const Ref<Renderer> renderer : {_groundLine, _groundPlane}) {
        Material& material = *renderer->OwnMaterial();
        material.SetColor("_Tint", {color.r, color.g, color.b, material.GetColor("_Tint").a});
    }
}
