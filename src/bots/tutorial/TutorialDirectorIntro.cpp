/*
 * Leads a new player through a scripted lesson: moving, aiming, shooting targets, following a
 * teammate, killing an enemy and taking an area. TutorialProcess runs the steps in order, and
 * small WaitFor routines hold it until the player has done what was asked. MoveTeammate and
 * KeepTeamWinning run beside it; the first advances _currentDestinationIndex, which the main
 * script waits on. OnFrame counts down an overall time limit and can cut the script short. Either
 * way the lesson closes in ShowTutorialEndScreen, and _finished keeps the time limit from opening
 * it again.
 */
#include "bots/tutorial/TutorialDirectorIntro.h"

#include "app/App.h"
#include "base/Fields.h"
#include "bots/BotController.h"
#include "bots/tutorial/TutorialBattleDirectors.h"
#include "bots/tutorial/TutorialHints.h"
#include "core/TutorialSteps.h"
#include "core/localization/LocalizationKey.h"
#include "core/services/BuildInfo.h"
#include "data/PlayerServices.h"
#include "data/items/CharacterDataItem.h"
#include "data/user/PrivateProfile.h"
#include "data/user/PublicProfile.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Time.h"
#include "hud/FeedbackMessages.h"
#include "hud/Hud.h"
#include "hud/HudTutorial.h"
#include "hud/InGameScreens.h"
#include "match/manager/MatchManager.h"
#include "match/modes/ConquestController.h"
#include "match/modes/GameModeController.h"
#include "match/network/NetworkUserProfile.h"
#include "player/controller/PlayerController.h"
#include "player/health/Health.h"
#include "player/input/InputManager.h"
#include "player/view/PerspectiveControl.h"
#include "services/analytics/TutorialEvents.h"

using namespace Engine;

DESCRIBE(TutorialDirectorIntro,
         FIELDS(_wall, _teammateSpawn, _enemySpawn, _teammateDestinations, _arrows, _maxTime, _friendCharacterData,
                _enemy2CharacterData, _keyWelcome, _keyJoystick, _keyDrag, _keyExcellent, _keyMoveToArea, _keyEnterArea,
                _keyStayArea, _killEnemy, _teammateName, _enemyName, _openWall, _shootTarget, _helperCollider),
         OPTIONAL(_keyJoystickKeys, _keyDragMouse), METHODS(TargetKilled))

namespace {

constexpr float EnemyHealth = 70;
/// Seconds without a target down before the thumb points the way.
constexpr float LostSeconds = 5;
// A multiplier: the enemy moves at three tenths of its normal speed.
constexpr float EnemySlowness = 0.3f;
constexpr int ScoreMargin = 2;
/// The teammate waits for the player within this many metres, at this distance from its destination.
constexpr float WaitForPlayerDistance = 5, ArrivedDistance = 2;
/// The destination by which the enemy is met.
constexpr int EnemyDestination = 3;

Ref<HudTutorial> Overlay() {
    const Ref<InGameScreens> screens = InGameScreens::Instance();
    return screens ? screens->GetScreen<HudTutorial>() : nullptr;
}

Ref<ConquestController> Conquest() {
    return MatchManager::IsValid() ? MatchManager::Instance()->GetObjective().As<ConquestController>() : nullptr;
}

Ref<BotController> Brain(const Ref<PlayerController>& player) {
    return player ? player->GetComponent<BotController>() : nullptr;
}

} // namespace

// The time limit is loaded here, before the first countdown in OnFrame. The routine's handle is
// kept so that OnFrame can stop the script.
void TutorialDirectorIntro::OnStarted() {
    _remaningTime = _maxTime;
    Analytics::StartTutorial();
    MatchManager::Instance()->IsTutorial();
    _tutorialProcess = StartRoutine(TutorialProcess());
}

void TutorialDirectorIntro::OnFrame() {
    _remaningTime -= Time::Delta();
    // The flag is set before the end screen starts, so later frames, which still find the time
    // below zero, do not start another.
    if (_remaningTime >= 0 || _finished) return;
    _finished = true;
    _tutorialProcess.Stop();
    StartRoutine(ShowTutorialEndScreen());
}

// The count is read before it goes up, so the first three kills each report their own part and
// later ones are only counted.
void TutorialDirectorIntro::TargetKilled() {
    if (targetsKilled == 0) Analytics::TutorialPart2p1End();
    if (targetsKilled == 1) Analytics::TutorialPart2p2End();
    if (targetsKilled == 2) Analytics::TutorialPart2p3End();
    ++targetsKilled;
}

void TutorialDirectorIntro::ArrowsState(bool active) {
    for (const Ref<SceneObject>& arrow : _arrows)
        if (arrow) arrow->SetActive(active);
}

// The character is written into each loadout, so the bot has it whichever loadout is used. A null
// character leaves the profile as it was. The result can be null, and the script checks for that.
Ref<PlayerController> TutorialDirectorIntro::AddBot(Team team, const SceneObject& spawn,
                                                    const Ref<CharacterData>& character) {
    const Ref<PlayerController> bot = MatchManager::Instance()->AddBot(team, spawn, MatchManager::FreshBotId);
    if (bot && character && bot->UserProfile() && bot->UserProfile()->publicProfile)
        for (const auto& loadout : bot->UserProfile()->publicProfile->loadouts)
            if (loadout) loadout->character = std::make_shared<CharacterDataItem>(character);
    return bot;
}

Ref<PlayerController> TutorialDirectorIntro::AddBot(Team team, const Ref<CharacterData>&) {
    return MatchManager::Instance()->AddBot(team, MatchManager::FreshBotId);
}

// The overlay is looked up at each call, and the message is dropped when the screen is not there.
void TutorialDirectorIntro::Display(const Ref<LocalizationKey>& key, const Ref<LocalizationKey>& withKeys) {
    if (const Ref<HudTutorial> overlay = Overlay()) overlay->DisplayMessage(key, withKeys);
}

// Has to stay static, because the end screen's callback calls it from a lambda that captures
// nothing. Weapon switching is not touched here.
void TutorialDirectorIntro::SetPlayerControls(bool move, bool aim) {
    if (const Ref<InputManager> input = InputManager::Instance()) {
        input->SetMoveEnabled(move);
        input->SetAimEnabled(aim);
    }
}

Routine TutorialDirectorIntro::TutorialProcess() {
    co_await Until{[] { return !App::IsLoading() && InGameScreens::Instance(); }};
    InGameScreens::Instance()->HideScreen<Hud>();
    co_await Until{[] { return static_cast<bool>(MatchManager::Instance()->LocalPlayer()); }};
    const Ref<MatchManager> matches = MatchManager::Instance();
    const Ref<PlayerController> player = matches->LocalPlayer();
    const Ref<InputManager> input = InputManager::Instance();

    // Welcome, then look and move.
    ArrowsState(false);
    // The script does not turn this off again, so the player stays protected for the whole lesson.
    player->GetHealth()->SetAssyntoticDamage(true);
    // Controls come back one at a time: movement about four seconds later, after the welcome, and
    // aiming once WaitForMove has seen the player walk.
    SetPlayerControls(false, false);
    player->GetPerspectiveControl()->SwitchToThirdPerson();
    // The change of weapon comes before switching is turned off; after that the player keeps the
    // weapon for the lesson.
    if (App::UsePistolInTutorial()) input->SwitchWeapon();
    input->SetSwitchWeaponEnable(false);
    const Ref<HudTutorial> tutorial = InGameScreens::Instance()->ShowScreen<HudTutorial>();
    tutorial->DisplayMessage(_keyWelcome->GetLocalized(Vexlo::Core::BuildInfo::ProductName()));
    tutorial->ShowMessagePanel(true);
    co_await Seconds{3};
    player->GetPerspectiveControl()->SwitchToFirstPerson();
    tutorial->ShowBg(true, false);
    co_await Seconds{1};
    input->SetMoveEnabled(true);
    tutorial->ShowMoveTutorial(true);
    Display(_keyJoystick, _keyJoystickKeys);
    co_await WaitForMove(player);
    Analytics::TutorialPart1End();
    input->SetAimEnabled(true);
    tutorial->ShowMoveTutorial(false);
    tutorial->ShowAimTutorial(true);
    Display(_keyDrag, _keyDragMouse);
    // Aiming is not checked as movement is; the script simply allows five seconds for it.
    co_await Seconds{5};

    // The practice targets, with the thumb for a player who seems lost.
    Analytics::TutorialPart2End();
    tutorial->ShowMoveTutorial(false);
    tutorial->ShowAimTutorial(false);
    tutorial->ShowBg(false, false);
    InGameScreens::Instance()->ShowScreen<Hud>();
    const Ref<Hud> hud = Hud::Instance();
    hud->SetShowRankingButton(false);
    hud->SetShowConsumables(false);
    hud->SetShowReload(false);
    hud->SetShowScore(true);
    // Kept quiet until the teammate and the enemy are set up, where it is turned back on.
    if (const Ref<FeedbackMessages> feedback = FeedbackMessages::Instance()) feedback->SetDontShowMessages(true);
    for (const Ref<TutoritalShootTarget>& target : _shootTarget) {
        target->Activate();
        // The handler only counts and reports. Whether the script goes on is decided by IsAlive in
        // the loop below.
        target->EventKilled.Add(this, &TutorialDirectorIntro::TargetKilled);
    }
    Display(_openWall);
    float lostTimer = 0;
    // Null entries count as down, and an empty list ends the loop at once.
    const auto anyAlive = [this] {
        return std::ranges::any_of(_shootTarget, [](const Ref<TutoritalShootTarget>& t) { return t && t->IsAlive(); });
    };
    while (anyAlive()) {
        lostTimer += Time::Delta();
        // The timer goes back to zero only when the hint is given, so the hint returns about every
        // five seconds for as long as a target stands.
        if (lostTimer > LostSeconds && _shootTarget.size() >= ThumbTargets) {
            tutorial->ShowMessagePanel(true);
            tutorial->SetThumbTarget(_helperCollider);
            lostTimer = 0;
        }
        co_await NextFrame{};
    }
    tutorial->StopThumb();
    if (_wall) _wall->Play();
    // The script presses reload itself, as the HUD's reload control was hidden above.
    input->ReloadButton();
    Display(_keyExcellent);
    tutorial->CompleteStep(0);
    co_await Seconds{1};

    // A teammate leads the way; an enemy comes to meet them.
    const Ref<PlayerController> teammate = AddBot(Team::A, *_teammateSpawn, _friendCharacterData);
    const Ref<BotController> teammateBrain = Brain(teammate);
    if (teammateBrain) {
        // With its own target seeking and point following off, the teammate is steered by the
        // destinations the script gives it.
        teammateBrain->SetEnabledSeekTarget(false);
        teammateBrain->SetCanFollowPoints(false);
    }
    if (teammate && _teammateName) teammate->GetHealth()->SetNick(_teammateName->GetLocalized());
    co_await Seconds{0.1f};
    const Ref<PlayerController> enemy = AddBot(Team::B, *_enemySpawn, _enemy2CharacterData);
    if (enemy) {
        enemy->GetHealth()->SetMaxHealth(EnemyHealth);
        if (_enemyName) enemy->GetHealth()->SetNick(_enemyName->GetLocalized());
        // Held idle until health, name, orders and speed are all set, then released below. Brain
        // gives null for a missing enemy, so these steps are passed over if AddBot returned none.
        if (const Ref<BotController> brain = Brain(enemy)) brain->SetGoIdle(true);
        enemy->FinishSafeSpawn();
    }
    co_await NextFrame{};
    if (const Ref<BotController> brain = Brain(enemy)) brain->MoveInImportantPoint();
    co_await PhysicsStep{};
    if (const Ref<BotController> brain = Brain(enemy)) brain->MoveInImportantPoint();
    co_await Seconds{0.5f};
    if (enemy) enemy->SetMoveSpeedMultiplier(EnemySlowness);
    if (const Ref<BotController> brain = Brain(enemy)) brain->SetGoIdle(false);
    if (const Ref<FeedbackMessages> feedback = FeedbackMessages::Instance()) feedback->SetDontShowMessages(false);
    StartRoutine(KeepTeamWinning(player->GetTeam()));
    Display(_keyMoveToArea);
    // The first destination has to be set here, because MoveTeammate sends the bot on only from
    // the second one.
    if (teammateBrain && !_teammateDestinations.empty())
        teammateBrain->SetDestination(_teammateDestinations[0]->Position());
    hud->ShowObjectiveTutorialIndicator(true);
    co_await Seconds{1};
    // Started rather than awaited, so the teammate keeps walking while the script waits and shows
    // messages.
    StartRoutine(MoveTeammate(teammateBrain, player));
    // Passes when three destinations are done. With fewer than three in the list, or no teammate,
    // the index cannot get there and only the time limit ends the lesson.
    co_await WaitGetCloseBase(EnemyDestination);

    // The enemy, then the area.
    Display(_killEnemy);
    // With no enemy this returns at once and the lesson goes on to the area.
    co_await WaitForKillEnemy(enemy);
    Analytics::TutorialPart4End();
    if (const Ref<BotController> brain = Brain(enemy)) brain->SetLock(true);
    Display(_keyExcellent);
    co_await Seconds{2};
    tutorial->CompleteStep(1);
    Display(_keyEnterArea);
    co_await WaitForEnterArea();
    Analytics::TutorialPart5End();
    Display(_keyExcellent);
    co_await Seconds{2};
    Display(_keyStayArea);
    co_await WaitForDominateArea(player->GetTeam());
    ArrowsState(false);
    hud->ShowObjectiveTutorialIndicator(false);
    Display(_keyExcellent);
    co_await Seconds{1};
    tutorial->CompleteStep(2);
    co_await Seconds{2};
    tutorial->ShowMessagePanel(false);
    co_await Seconds{1};
    StartRoutine(ShowTutorialEndScreen());
}

Routine TutorialDirectorIntro::MoveTeammate(Ref<BotController> bot, Ref<PlayerController> player) {
    ArrowsState(true);
    const int count = static_cast<int>(_teammateDestinations.size());
    while (_currentDestinationIndex < count) {
        if (bot && player) {
            const SceneObject& destination = *_teammateDestinations[_currentDestinationIndex];
            const Vector3 botPosition = bot->GetObject().Position(), playerPosition = player->GetObject().Position();
            // The bot must have arrived and the player must be near it. A bot 1.5 from the
            // destination with the player 4 away from it moves on; with the player 6 away it
            // waits.
            const bool ledTheWay = Vector3::Distance(botPosition, playerPosition) < WaitForPlayerDistance &&
                                   Vector3::Distance(botPosition, destination.Position()) < ArrivedDistance;
            // Each destination must face back toward the side the player comes from. For one at z
            // 10 facing negative z, a player at z 8 gives -2, not passed, and one at z 12 gives 2,
            // passed. This lets a player who runs ahead pull the teammate along.
            const bool playerPassed = Vector3::Dot(destination.Forward(), destination.Position() - playerPosition) > 0;
            if (ledTheWay || playerPassed) {
                // Goes up by at most one a frame, so a player who runs past several destinations
                // still reports each part. After the last one the index equals the count, which
                // ends the loop without a new destination.
                ++_currentDestinationIndex;
                if (_currentDestinationIndex < count) {
                    if (_currentDestinationIndex == 1) Analytics::TutorialPart3p1End();
                    if (_currentDestinationIndex == 2) Analytics::TutorialPart3p2End();
                    if (_currentDestinationIndex == 3) Analytics::TutorialPart3p3End();
                    bot->SetDestination(_teammateDestinations[_currentDestinationIndex]->Position());
                }
            }
        }
        co_await NextFrame{};
    }
}

// Renews the hold each frame and checks the match each time, since the loop has no end of its own.
// Unlike the battle directors it leaves the clock alone.
Routine TutorialDirectorIntro::KeepTeamWinning(Team) {
    for (;;) {
        if (MatchManager::IsValid())
            if (const Ref<GameModeController> objective = MatchManager::Instance()->GetObjective())
                TutorialBattleRules::HoldTeamBShort(*objective, ScoreMargin);
        co_await NextFrame{};
    }
}

// Relies on MoveTeammate running alongside, as nothing else advances the index.
Routine TutorialDirectorIntro::WaitGetCloseBase(int targetIndex) {
    co_await Until{[&] { return _currentDestinationIndex >= targetIndex; }};
}

Routine TutorialDirectorIntro::WaitForMove(Ref<PlayerController> player) {
    const Vector3 start = player->GetObject().Position();
    // Measures the straight distance from the starting point, so small steps back and forth do not
    // add up. A player who is gone also ends the wait.
    co_await Until{[&] { return !player || Vector3::Distance(player->GetObject().Position(), start) >= 1; }};
}

Routine TutorialDirectorIntro::WaitForEnterArea() {
    co_await Until{[] { return static_cast<bool>(Conquest()); }};
    // The mode is tested again at each poll. If it goes away, this wait does not pass, and the
    // time limit takes over.
    co_await Until{[] { return Conquest() && Conquest()->IslocalPlayerInsideArea(); }};
}

Routine TutorialDirectorIntro::WaitForDominateArea(Team localPlayerTeam) {
    co_await Until{[] { return static_cast<bool>(Conquest()); }};
    co_await Until{[&] { return Conquest() && Conquest()->ConqueredByTeam() == localPlayerTeam; }};
}

Routine TutorialDirectorIntro::WaitForKillEnemy(Ref<PlayerController> bot1) {
    co_await Until{[&] { return !bot1 || !bot1->IsAlive(); }};
}

Routine TutorialDirectorIntro::ShowTutorialEndScreen() {
    // Set here as well as in OnFrame, because the script also comes here by itself while the time
    // limit is still running.
    _finished = true;
    if (MatchManager::IsValid()) {
        if (const Ref<GameModeController> objective = MatchManager::Instance()->GetObjective())
            objective->SetFreezeTime(true);
        MatchManager::SetState(MatchState::Ended);
    }
    SetPlayerControls(false, false);
    const Ref<HudTutorial> tutorial = Overlay();
    if (tutorial) {
        tutorial->ShowBg(true, true);
        tutorial->ShowTutorialEndFeedback();
    }
    // Recorded before the pause and the closing screen, so the step counts even if the player
    // never gets to the callback. Running out of time completes it too.
    if (const auto signedIn = PlayerServices::Current().SignedInPlayer())
        signedIn->Tutorial().FinishTutorialStep(Constants::TutorialSteps::BattleControls, true);
    Analytics::EndTutorial();
    co_await Seconds{2};
    if (tutorial)
        tutorial->ShowTutorialEnd([] {
            // Undoes the lock set above before the menu loads. The lambda holds no reference to
            // the director, so it does not depend on the director still existing.
            SetPlayerControls(true, true);
            App::LoadMenu();
        });
}
