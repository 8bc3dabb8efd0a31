/*
 * Drives a repeating wave through global shader values and marks enemy models with a see-through
 * material, for the local team only. SetupVisual starts both, Present repeats the marking for
 * enemies who appear later, and WillDestroy takes the material off again.
 */
#include "combat/consumables/UAVSentryController.h"

#include "base/Fields.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/scene/Time.h"
#include "match/TeamUtils.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"
#include "player/view/PerspectiveControl.h"
#include "player/view/PlayerModel.h"

using namespace Engine;

DESCRIBE(WallHack, FIELDS(color, wavePercent, fadePercent, distance))
DESCRIBE(UAVSentryController, FIELDS(_uavMaterial, _wallHack))

namespace {
constexpr float WaveSeconds = 1.5f;
/// How often it looks for enemies who have spawned since.
constexpr float RefreshSeconds = 1;
} // namespace

void WallHack::FireWave(Vector3 position, float newWaveDuration) {
    epicenter = position;
    timer = 0;
    waveDuration = newWaveDuration;
}

void WallHack::OnFrame() {
    // The frame that passes the duration still sets _progress, which can end slightly above 1. The
    // next frame only resets the timer, so the finished wave holds for one frame more before a new
    // one begins.
    if (timer <= waveDuration) {
        timer += Time::Delta();
        _progress = timer / waveDuration;
    } else {
        timer = 0;
    }
    UpdateShaderUniforms();
}

void WallHack::OnDestroyed() {
    // The shader values are global and would outlast this component, so an enabled one puts the
    // progress back to 0.
    if (!Enabled()) return;
    _progress = 0;
    UpdateShaderUniforms();
}

void WallHack::UpdateShaderUniforms() const {
    ShaderValues& globals = Shader::Globals();
    const float sharpness = 2 / wavePercent;
    globals.SetFloat("_timeValue", _progress);
    globals.SetColor("_color", color);
    globals.SetVector("_epicenter", Vector4::From(epicenter, 0));
    // The second offset falls from 1 as the wave advances. With wavePercent 0.5 the sharpness is
    // 4, and the offset runs from 1 to -5.
    globals.SetVector("_offsets", {sharpness, 1 - _progress * (sharpness + 2), 1 / fadePercent, 1 / distance});
}

void UAVSentryController::SetupVisual() {
    DeployedConsumable::SetupVisual();
    if (!IsOnLocalTeam()) return;
    _wallHack->SetEnabled(true);
    _wallHack->FireWave(GetObject().Position(), WaveSeconds);
    SetEnemiesRevealed(true);
}

void UAVSentryController::Present() {
    _checkEnemymaterialTimer += Time::PhysicsStepLength;
    if (_checkEnemymaterialTimer <= RefreshSeconds) return;
    _checkEnemymaterialTimer = 0;
    if (IsOnLocalTeam()) SetEnemiesRevealed(true);
}

void UAVSentryController::WillDestroy(bool isQuitting) {
    // This must run before the base class's own ending, and tests _revealed rather than the team,
    // so that it undoes just what this copy did.
    if (!isQuitting && _revealed) SetEnemiesRevealed(false);
    DeployedConsumable::WillDestroy(isQuitting);
}

void UAVSentryController::SetEnemiesRevealed(bool revealed) {
    _revealed = revealed;
    for (const Ref<PlayerController> enemy : MatchManager::GetPlayersByTeamList(TeamUtils::GetEnemy(GetTeam()))) {
        const Ref<PlayerModel> model = enemy ? enemy->GetPerspectiveControl()->GetPlayerModel() : nullptr;
        // Comparing first makes the call repeatable: a model already in the wanted state is left
        // alone at each refresh.
        if (model && model->HasMaterialInRederers(_uavMaterial) != revealed)
            model->SetUavMaterial(_uavMaterial, revealed);
    }
}
