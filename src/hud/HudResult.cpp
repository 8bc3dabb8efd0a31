/*
 * Stages the end of a match on the HUD. `OnAfterMatchEnded` works out whether the local player
 * won, `ShowResult` fills the final ranking and starts `ShowResultIn`, and that coroutine clears
 * the HUD, shows the victory screen and fills the podium over several frames. When the victory
 * screen reports that its animation ended, `ShowScoreboard` swaps it for the ranking. The tutorial
 * enters through `ShowVictoryScreen` instead, which shares the podium placing and the hiding of
 * the fight but waits for nothing.
 */
#include "hud/Hud.h"

#include "data/MapSceneData.h"
#include "hud/CombatWidgets.h"
#include "hud/EndScreens.h"
#include "hud/FeedbackMessages.h"
#include "hud/HudAudioPlayer.h"
#include "hud/SpawnScreen.h"
#include "match/manager/MatchEndInfoMessage.h"
#include "match/manager/MatchManager.h"
#include "match/network/NetworkUserProfile.h"
#include "player/controller/PlayerController.h"
#include "player/input/InputManager.h"
#include "player/view/PerspectiveControl.h"
#include "presentation/shell/UiKit.h"

// The end of a match: the podium of the winners, then the final ranking.

using namespace Engine;

namespace {

// Upper bound for the place index given to the victory screen, so places run from 0 to 3.
constexpr int PodiumPlaces = 4;

} // namespace

void Hud::OnAfterMatchEnded(const MatchEndInfoMessage& matchEndInfo) {
    // Without a local profile the result counts as no victory.
    const auto& profile = MatchManager::Instance()->LocalProfile();
    ShowResult(profile && matchEndInfo.victoriousTeam == profile->UserTeam(), matchEndInfo);
}

void Hud::ShowResult(bool victory, const MatchEndInfoMessage& matchEndInfo) {
    _rankingFinal->FillMatchEnd(matchEndInfo);
    StartRoutine(ShowResultIn(victory, matchEndInfo, matchEndInfo.victoriousTeam == Team::None));
}

void Hud::ShowScoreboard() {
    _victoryScreen->GetObject().SetActive(false);
    _scoreboardEnd->SetActive(true);
}

// A tutorial's victory has no result from the match: the player alone takes the first step, with the score made.
void Hud::ShowVictoryScreen() {
    PlacePodium();
    HideTheFight();
    _victoryScreen->PlayTutorialVictory();
    HudAudioPlayer::WinMatchStinger();
    const Ref<PlayerController> local = MatchManager::Instance()->LocalPlayer();
    // With no local player the animation and the stinger still play, and only the first step stays
    // empty.
    if (!local) return;
    _victoryScreen->SetPlayer(0, local, local->UserProfile()->score);
    if (const auto view = local->GetPerspectiveControl()) view->DisableCameras();
}

// With no current map the victory screen keeps the pose it already has.
void Hud::PlacePodium() {
    if (const Ref<MapSceneData> map = MatchManager::CurrentMap())
        _victoryScreen->GetObject().SetPose(map->WinnersPosition(), Quaternion::Euler(map->WinnersEulerRotation()));
}

// The match info is taken by value because the coroutine reads it again after its waits, when the
// caller's reference may no longer be valid.
Routine Hud::ShowResultIn(bool victory, MatchEndInfoMessage matchEndInfo, bool tie) {
    PlacePodium();
    for (const Ref<SceneObject> hidden : {_healthGroup, _rightBarGroup, _leftShootButton}) hidden->SetActive(false);
    SetShown(_spawnUI, false);
    SetCrosshairShown(false);
    _notAtRange->SetActive(false);
    _reloadIcon->SetActive(false);
    SetShown(_scoreHud, false);
    SetShown(_ranking, false);
    SetShown(FeedbackMessages::Instance(), false);
    if (const auto input = InputManager::Instance()) {
        // The call is a toggle, so it is made only while scoped; otherwise it would open the scope
        // instead of closing it.
        if (InputManager::GetIsScoped()) input->ToggleScope();
        input->SetEnabled(false);
    }
    _delayImage->SetActive(false);
    _objectiveIndicator->GetObject().SetActive(false);
    _objectiveIndicatorTopBar->GetObject().SetActive(false);
    for (const Ref<SceneObject> hidden : _hiddenAtResult) SetShown(hidden, false);
    // The podium stands in the arena: the players and what hangs over them go with the fight, before it shows.
    HideTheFight();
    co_await NextFrame{};

    _victoryScreen->GetObject().SetActive(true);
    _victoryScreen->Setup(victory, tie);
    // Subscribed after `Setup` and before the first wait that follows, so the handler is in place
    // while the coroutine is suspended.
    _victoryScreen->AnimationEnded.Add(this, &Hud::ShowScoreboard);
    const Team winners = matchEndInfo.victoriousTeam;
    // Victory is tested before the tie, so `tie` matters only when `victory` is false.
    if (victory)
        HudAudioPlayer::WinMatchStinger();
    else if (tie)
        HudAudioPlayer::TieMatchStinger();
    else
        HudAudioPlayer::LoseMatchStinger();
    co_await Seconds{1};

    HudAudioPlayer::MatchEndLoopStinger();
    if (winners != Team::None) {
        const MatchManager::Players team = MatchManager::GetPlayersByTeam(winners);
        // Stops at the shorter of the podium and the ranking: a ranking of 2 fills places 0 and 1,
        // one of 6 fills places 0 to 3. A tie has no winning team and skips the loop.
        for (int place = 0; place < PodiumPlaces && place < std::ssize(matchEndInfo.ranking); ++place) {
            const auto& element = matchEndInfo.ranking[static_cast<size_t>(place)];
            // The ranking's order decides the step; the team list serves only to find the player
            // with that user id.
            _victoryScreen->SetPlayer(place, GameRanking::FindRanked(team, element.userId), element.score);
            co_await NextFrame{};
        }
    }

    if (const Ref<PlayerController> local = MatchManager::Instance()->LocalPlayer())
        if (const auto view = local->GetPerspectiveControl()) view->DisableCameras();
    // At least a second has passed since the first call, so this also catches visuals that came
    // back or players who appeared in the meantime.
    HideTheFight();
    for (const Ref<SceneObject> hidden : {_analogInputArea, _analogInputCircle}) SetShown(hidden, false);
}

void Hud::HideTheFight() {
    // The list may hold null entries, and a player may have no perspective control; both are
    // skipped.
    for (const Ref<PlayerController> player : MatchManager::GetAllPlayers())
        if (player && player->GetPerspectiveControl()) player->GetPerspectiveControl()->DisableVisual();
    for (const Ref<SceneObject> hidden : {_consumableVFXs, _healthBars, _damage1, _damage2, _topBar})
        SetShown(hidden, false);
}
