/*
 * Runs two separate hints around the start of a match: a panel with the mode's objective, and a
 * path whose material fades in and out. Both wait for the match state to become Running, though
 * the path skips the wait in single player. Timed calls then drive them, and each takes its
 * handler off the match manager when destroyed.
 */
#include "hud/ObjectiveHints.h"

#include "app/App.h"
#include "base/Log.h"
#include "core/TutorialSteps.h"
#include "data/user/PrivateProfile.h"
#include "engine/render/Renderer.h"
#include "match/manager/MatchManager.h"
#include "match/modes/GameModeData.h"
#include "presentation/shell/UiKit.h"

using namespace Engine;

DESCRIBE(GameModeObjectiveController, FIELDS(_objective, _panel))
DESCRIBE(PathIndicatorManager, FIELDS(_timeToFading, _shouldFadeOut, _alpha), PROPERTIES(ShouldFadeOut),
         METHODS(FadeIn, FadeOut))

namespace {

constexpr float ObjectiveSeconds = 5;
constexpr float FadeStep = 0.1f, FadeInterval = 0.1f;
/// The colour of the path's material that fades.
constexpr const char* TintName = "_Color";

} // namespace

// ---- The objective line ----

void GameModeObjectiveController::OnStarted() {
    const auto player = App::PrivateUser();
    // Returning here leaves the handler unhooked, so the panel is not shown to a player who has
    // yet to finish the battle controls step.
    if (!player || !player->Tutorial().IsStepFinished(Constants::TutorialSteps::BattleControls)) return;
    if (!MatchManager::IsValid()) return;
    MatchManager& matches = *MatchManager::Instance();
    if (const Ref<GameModeData> mode = matches.GetMode(matches.CurrentGameMode()))
        _objective->SetText(Text::ToUpper(mode->ObjectiveKey()->GetLocalized()));
    Log::Info("Match state at the start: {}", EnumName(MatchManager::State()));
    matches.MatchStateChanged.Add(this, &GameModeObjectiveController::OnMatchStateChanged);
}

void GameModeObjectiveController::OnDestroyed() {
    if (MatchManager::IsValid())
        MatchManager::Instance()->MatchStateChanged.Remove(this, &GameModeObjectiveController::OnMatchStateChanged);
}

void GameModeObjectiveController::OnMatchStateChanged(MatchState state, MatchState) {
    if (state != MatchState::Running) return;
    _panel->SetActive(true);
    // Unhooked at the first Running, so that a later return to that state does not show the panel
    // again.
    MatchManager::Instance()->MatchStateChanged.Remove(this, &GameModeObjectiveController::OnMatchStateChanged);
    CallAfter(ObjectiveSeconds, &GameModeObjectiveController::HidePanel);
}

void GameModeObjectiveController::HidePanel() {
    _panel->SetActive(false);
}

// ---- The path marker ----

void PathIndicatorManager::OnStarted() {
    _rend = GetComponent<Renderer>();
    // Puts the starting alpha on the material before any wait, so the path is not seen at the
    // material's own alpha.
    ApplyAlpha();
    if (MatchManager::IsSinglePlayer()) return StartFades();
    MatchManager::Instance()->MatchStateChanged.Add(this, &PathIndicatorManager::OnMatchStateChanged);
}

void PathIndicatorManager::OnDestroyed() {
    if (MatchManager::IsValid())
        MatchManager::Instance()->MatchStateChanged.Remove(this, &PathIndicatorManager::OnMatchStateChanged);
}

void PathIndicatorManager::OnMatchStateChanged(MatchState state, MatchState) {
    if (state == MatchState::Running) StartFades();
}

void PathIndicatorManager::StartFades() {
    // Both delays count from this moment. By default the fade in takes about a second, ten steps
    // of 0.1, and the fade out begins at five seconds, well after it.
    CallRepeating(0, FadeInterval, &PathIndicatorManager::FadeIn);
    if (_shouldFadeOut) CallRepeating(_timeToFading, FadeInterval, &PathIndicatorManager::FadeOut);
}

void PathIndicatorManager::SetShouldFadeOut(bool fadeOut) {
    // Stops a fade out that is waiting or under way. Switching the flag on schedules nothing by
    // itself, as StartFades is what reads it.
    if (_shouldFadeOut && !fadeOut) CancelCall(&PathIndicatorManager::FadeOut);
    _shouldFadeOut = fadeOut;
}

void PathIndicatorManager::FadeIn() {
    _alpha += FadeStep;
    if (_alpha > 1) CancelCall(&PathIndicatorManager::FadeIn);
    ApplyAlpha();
}

void PathIndicatorManager::FadeOut() {
    _alpha -= FadeStep;
    ApplyAlpha();
    // The object is destroyed only once a step has taken the alpha below 0.
    if (_alpha >= 0) return;
    CancelCall(&PathIndicatorManager::FadeOut);
    Destroy(GetObject());
}

void PathIndicatorManager::ApplyAlpha() {
    if (!_rend) return;
    const Ref<Material> material = _rend->OwnMaterial();
    const Color tint = material->GetColor(TintName);
    material->SetColor(TintName, {tint.r, tint.g, tint.b, _alpha});
}
