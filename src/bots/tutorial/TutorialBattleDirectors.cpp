/*
 * Scripts two bot battles that are weighted toward the player's side. Each director waits for the
 * local player, hands over the controls, lists the bots once and, after a pause, starts an endless
 * KeepTeamWinning routine beside the match. That routine reads the score every frame, steers the
 * bots or their health by it, and renews the hold on team B's score and the clock. The bot lists
 * must be filled before it starts, since it acts only on what they contain. TutorialBattleRules
 * holds the arithmetic that the directors share.
 */
#include "bots/tutorial/TutorialBattleDirectors.h"

#include "app/App.h"
#include "base/Fields.h"
#include "bots/BotController.h"
#include "combat/ultimates/UltimateManager.h"
#include "core/TutorialSteps.h"
#include "data/PlayerServices.h"
#include "data/user/PrivateProfile.h"
#include "engine/scene/Time.h"
#include "hud/InGameScreens.h"
#include "match/TeamUtils.h"
#include "match/manager/MatchManager.h"
#include "match/modes/ConquestController.h"
#include "match/modes/DeathMatchController.h"
#include "match/modes/GameModeController.h"
#include "player/controller/PlayerController.h"
#include "player/health/Health.h"
#include "player/input/InputManager.h"
#include "player/view/PerspectiveControl.h"

using namespace Engine;

DESCRIBE(TutorialDirectorFirstBattle)
DESCRIBE(TutorialDirectorSecondBattle)

namespace TutorialBattleRules {

// With team B ahead, 5 seconds left gives false and 1.5 gives true. With any other leader the
// clock runs on, even through its last seconds.
bool FreezeClock(Team winning, float remaining) {
    return winning == Team::B && remaining <= FrozenEndSeconds;
}

// With a target of 100, a margin of 30 holds team B at 70. The margin has to be smaller than the
// target, or the hold falls to zero or below.
void HoldTeamBShort(GameModeController& objective, int margin) {
    objective.HoldScoreAt(Team::B, static_cast<float>(objective.TargetScore() - margin));
}

// 40 against an own score of 50 gives 0.8. The fixed 1 for a team without points avoids a division
// by zero and reads as a level score.
float ScoreFactor(float own, float opponents) {
    return own > 0 ? opponents / own : 1;
}

namespace {

/// Scores a death as an unfrozen deathmatch would, when the mode is frozen.
void ScoreDeathWhileFrozen(const Ref<PlayerController>& dead) {
    if (!dead || dead->GetTeam() == Team::None || !MatchManager::IsValid() || MatchManager::HasMatchEnded()) return;
    const Ref<DeathMatchController> mode = MatchManager::Instance()->GetObjective().As<DeathMatchController>();
    // Tested at the moment of death, because the freeze comes and goes during the match. An
    // unfrozen deathmatch scores the death itself, so going on here would count it twice.
    if (!mode || !mode->FreezeTime()) return;
    mode->ScoreDeath(dead, mode->ScorePerKil());
}

} // namespace

// Needs a running match. The directors call it once, ahead of their loops, because it adds
// handlers rather than refreshing a state.
void ScoreDeathsWhileFrozen(const Tracked* director) {
    const auto follow = [director](const Ref<PlayerController>& player) {
        if (player) player->OnDied.Add(director, [](Ref<PlayerController> dead) { ScoreDeathWhileFrozen(dead); });
    };
    for (const Team team : {Team::A, Team::B})
        for (const Ref<PlayerController>& player : MatchManager::GetPlayersByTeam(team)) follow(player);
    MatchManager::Instance()->OnPlayerEntered.Add(director, follow);
}

} // namespace TutorialBattleRules

namespace {

namespace Steps = Constants::TutorialSteps;
using namespace TutorialBattleRules;

constexpr float StepAfterSeconds = 10;
constexpr int FirstBattleMargin = 30, SecondBattleMargin = 2;
constexpr float TooClose = 0.7f, FarEnough = 0.65f;

Ref<ConquestController> Conquest() {
    return MatchManager::IsValid() ? MatchManager::Instance()->GetObjective().As<ConquestController>() : nullptr;
}

// Team::None also gives Team::A.
Team Other(Team team) {
    return team == Team::A ? Team::B : Team::A;
}

// Once this returns, both directors use the local player without a null check, so they must await
// it first.
Routine WaitForLocalPlayer() {
    co_await Until{[] { return !App::IsLoading() && InGameScreens::Instance(); }};
    co_await Until{[] { return MatchManager::IsValid() && MatchManager::Instance()->LocalPlayer(); }};
}

void FinishStep(UniqueId step) {
    if (const auto player = PlayerServices::Current().SignedInPlayer())
        player->Tutorial().FinishTutorialStep(step, true);
}

void EnableControls() {
    if (const Ref<InputManager> input = InputManager::Instance()) {
        input->SetMoveEnabled(true);
        input->SetAimEnabled(true);
        input->SetSwitchWeaponEnable(true);
    }
}

/// Holds team B short of the target, and the clock at its last seconds while B leads.
void HoldTeamBBack(GameModeController& objective, int margin) {
    // Called every frame, and the freeze is written both ways, so the clock starts again as soon
    // as B loses the lead.
    HoldTeamBShort(objective, margin);
    objective.SetFreezeTime(FreezeClock(objective.WinningTeam(), objective.CurrentMatchTime()));
}

// Both lists grow together, so one index means the same bot in each. An entry in bots is null for
// a bot without the component, hence the null checks in the callers. The lists are not cleared, so
// a second call would enter each bot twice.
void Cache(std::vector<Ref<BotController>>& bots, std::vector<Ref<PlayerController>>& players) {
    for (const Team team : {Team::A, Team::B})
        for (const Ref<PlayerController>& player : MatchManager::GetPlayersByTeam(team))
            if (player && player->IsBot()) {
                bots.push_back(player->GetComponent<BotController>());
                players.push_back(player);
            }
}

} // namespace

// ---- First battle ----

void TutorialDirectorFirstBattle::OnStarted() {
    MatchManager::Instance()->IsTutorial();
    StartRoutine(TutorialProcess());
}

void TutorialDirectorFirstBattle::CacheBots() {
    Cache(_bots, _controllers);
}

void TutorialDirectorFirstBattle::CompleteTutorial() {
    FinishStep(Steps::BattleReal);
}

// Reaches only the listed bots. The local player's own protection is switched by SetCanDie and
// SetCantDie.
void TutorialDirectorFirstBattle::PlayersInvincible(Team team) {
    for (const Ref<PlayerController>& bot : _controllers)
        if (bot && bot->GetTeam() == team) bot->GetHealth()->SetAssyntoticDamage(true);
}

void TutorialDirectorFirstBattle::PlayersVulnerable(Team team) {
    for (const Ref<PlayerController>& bot : _controllers)
        if (bot && bot->GetTeam() == team) bot->GetHealth()->SetAssyntoticDamage(false);
}

// Runs on the player's own kills, while SetCantDie runs on the player's deaths. The cycle is
// protected at the start, open after a kill, protected again after a death.
void TutorialDirectorFirstBattle::SetCanDie(Ref<SceneObject>) {
    if (_player) _player->GetHealth()->SetAssyntoticDamage(false);
}

void TutorialDirectorFirstBattle::SetCantDie(Ref<SceneObject>, Ref<CollectibleItemData>) {
    if (_player) _player->GetHealth()->SetAssyntoticDamage(true);
}

bool TutorialDirectorFirstBattle::CheckScoreFactor(const GameModeController& mode, Team team) {
    return (team == Team::B ? mode.ScoreTeamB() : mode.ScoreTeamA()) > mode.ScoreTeamA();
}

Routine TutorialDirectorFirstBattle::WaitForDominate(Team team, std::function<void()> callback) {
    co_await Until{[] { return static_cast<bool>(Conquest()); }};
    // The mode is looked up at each poll, as the match can go away during the wait. That ends the
    // wait too, and the callback is then skipped.
    co_await Until{[&] { return !Conquest() || Conquest()->ConqueredByTeam() == team; }};
    if (Conquest()) callback();
}

// Who holds the area is checked only after the countdown, so a conquest by `team` does not shorten
// the wait but does cancel the callback. Stepping inside ends the countdown at once.
Routine TutorialDirectorFirstBattle::WaitForEnterAreaTimeout(float timeout, Team team,
                                                             std::function<void()> timeoutCallback) {
    co_await Until{[] { return static_cast<bool>(Conquest()); }};
    while (Conquest() && !Conquest()->IslocalPlayerInsideArea() && timeout > 0) {
        timeout -= Time::Delta();
        co_await NextFrame{};
    }
    if (const Ref<ConquestController> area = Conquest();
        area && area->ConqueredByTeam() != team && !area->IslocalPlayerInsideArea())
        timeoutCallback();
}

Routine TutorialDirectorFirstBattle::TutorialProcess() {
    co_await WaitForLocalPlayer();
    _player = MatchManager::Instance()->LocalPlayer();
    EnableControls();
    if (const Ref<UltimateManager> ultimate = _player->GetUltimateManager()) {
        ultimate->SetUltimateActive(true);
        ultimate->SetIncrementSpeedMultiplier(2);
    }
    const Ref<Health> health = _player->GetHealth();
    health->SetAssyntoticDamage(true);
    health->OnEliminated.Add(this, &TutorialDirectorFirstBattle::SetCantDie);
    health->OnElimination.Add(this, &TutorialDirectorFirstBattle::SetCanDie);
    _player->GetPerspectiveControl()->SwitchToThirdPerson();
    co_await Seconds{1};
    _player->GetPerspectiveControl()->SwitchToFirstPerson();
    CacheBots();
    SetBotsDificultDummy();
    co_await Seconds{StepAfterSeconds};
    CompleteTutorial();
    // Team B is held only from here, about 11 seconds after the player is found: one in third
    // person and ten more after the bots are listed.
    StartRoutine(KeepTeamWinning(_player->GetTeam()));
}

// While `team` is not in front its bots are protected, which denies the other side kills. Once it
// leads they can die again.
Routine TutorialDirectorFirstBattle::KeepTeamWinning(Team team) {
    ScoreDeathsWhileFrozen(this);
    for (;;) {
        if (const Ref<GameModeController> objective = MatchManager::Instance()->GetObjective()) {
            if (objective->WinningTeam() == team)
                PlayersVulnerable(team);
            else
                PlayersInvincible(team);
            HoldTeamBBack(*objective, FirstBattleMargin);
        }
        co_await NextFrame{};
    }
}

// ---- Second battle ----

void TutorialDirectorSecondBattle::OnStarted() {
    MatchManager::Instance()->IsTutorial();
    StartRoutine(TutorialProcess());
}

void TutorialDirectorSecondBattle::CacheBots() {
    Cache(_bots, _controllers);
}

void TutorialDirectorSecondBattle::CompleteTutorial() {
    FinishStep(Steps::BattleUltimate);
}

void TutorialDirectorSecondBattle::BotsModeOutOfArea(Team team) {
    for (size_t i = 0; i < _bots.size(); ++i)
        if (_bots[i] && _controllers[i] && _controllers[i]->GetTeam() == team) _bots[i]->MoveOutImportantPoint();
}

void TutorialDirectorSecondBattle::BotsMoveIn(Team team) {
    for (size_t i = 0; i < _bots.size(); ++i)
        if (_bots[i] && _controllers[i] && _controllers[i]->GetTeam() == team) _bots[i]->MoveInImportantPoint();
}

void TutorialDirectorSecondBattle::BotsCanDominate(Team team) {
    for (size_t i = 0; i < _bots.size(); ++i)
        if (_bots[i] && _controllers[i] && _controllers[i]->GetTeam() == team) _bots[i]->RestoreImportantPoint();
}

// For a team with 40 points against 30 this gives 0.75, already above TooClose.
float TutorialDirectorSecondBattle::CheckScoreFactor(const GameModeController& mode, Team team) {
    return ScoreFactor(mode.ScoreOf(team), mode.ScoreOf(Other(team)));
}

Routine TutorialDirectorSecondBattle::TutorialProcess() {
    co_await WaitForLocalPlayer();
    const Ref<PlayerController> player = MatchManager::Instance()->LocalPlayer();
    EnableControls();
    // May be null, in which case the wait for it further down passes at once and the step is still
    // completed.
    const Ref<UltimateManager> ultimate = player->GetUltimateManager();
    if (ultimate) ultimate->SetIncrementSpeedMultiplier(4);
    CacheBots();
    SetBotsDificultDummy();
    co_await Seconds{StepAfterSeconds};
    // Started before the wait for the ultimate, which has no time limit, so that the score is held
    // meanwhile.
    StartRoutine(KeepTeamWinning(player->GetTeam()));
    co_await Until{[&] { return !ultimate || ultimate->CanActivate(); }};
    CompleteTutorial();
    if (ultimate) ultimate->SetIncrementSpeedMultiplier(1);
}

Routine TutorialDirectorSecondBattle::KeepTeamWinning(Team team) {
    ScoreDeathsWhileFrozen(this);
    // Remembers which side of the thresholds the score was on, so orders go out once per crossing
    // and not every frame. A team without points has a ratio of 1, so the first pass already
    // counts as too close.
    bool tooClose = false;
    for (;;) {
        if (const Ref<GameModeController> objective = MatchManager::Instance()->GetObjective()) {
            const float ratio = CheckScoreFactor(*objective, team);
            if (tooClose) {
                if (ratio < FarEnough) {
                    tooClose = false;
                    BotsCanDominate(Other(team));
                }
            } else if (ratio > TooClose) {
                tooClose = true;
                BotsModeOutOfArea(Other(team));
                BotsMoveIn(team);
            }
            HoldTeamBBack(*objective, SecondBattleMargin);
        }
        co_await NextFrame{};
    }
}
