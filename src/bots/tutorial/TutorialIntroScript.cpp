#include "bots/tutorial/TutorialIntroScript.h"

#include "app/App.h"
#include "base/Fields.h"
#include "bots/BotController.h"
#include "bots/tutorial/FlyPath.h"
#include "combat/ultimates/UltimateManager.h"
#include "core/TutorialSteps.h"
#include "core/localization/LocalizationKey.h"
#include "data/PlayerServices.h"
#include "data/user/PrivateProfile.h"
#include "engine/input/Input.h"
#include "engine/scene/Time.h"
#include "hud/FeedbackMessages.h"
#include "hud/Hud.h"
#include "hud/HudTutorial.h"
#include "hud/InGameScreens.h"
#include "match/manager/MatchManager.h"
#include "match/modes/GameModeController.h"
#include "player/controller/PlayerController.h"
#include "player/health/Health.h"
#include "player/input/InputManager.h"
#include "player/view/PerspectiveControl.h"
#include "services/analytics/TutorialEvents.h"

using namespace Engine;

DESCRIBE(TutorialIntroScript,
         FIELDS(_spawnBase, _endPositionBase, _spawnBase2, _endPositionBase2, _keyWelcome, _keyJoystick, _keyDrag,
                _keyMoveToArea, _killEnemy, _excelent),
         OPTIONAL(_flypathIntro, _flypathCamera, _spawnContainer, _spawnsUltimate, _endPositionsUltimate,
                  _keyJoystickKeys, _keyDragMouse, _killEnemyMouse, _maxTime, _hintEnemyArrow, _firstBlocker,
                  _firstArea, _firstAreaBounds, _arrowsFirst),
         METHODS(EnteredArea))

namespace {

constexpr float EnemyHealth = 70;
constexpr float MenuDelaySeconds = 2.5f;
/// How much faster than usual the ultimate charges in its lesson.
constexpr float UltimateLessonChargeRate = 200;

void ShowHud(bool shown) {
    const Ref<InGameScreens> screens = InGameScreens::Instance();
    if (!screens) return;
    if (shown)
        screens->ShowScreen<Hud>();
    else
        screens->HideScreen<Hud>();
}

} // namespace

bool IntroTimeLimit::Tick(float seconds) {
    if (!_armed) return false;
    _remaining -= seconds;
    if (_remaining >= 0) return false;
    _armed = false;
    return true;
}

void TutorialIntroScript::OnStarted() {
    _remaningTime.Arm(_maxTime);
    Analytics::StartTutorial();
    if (_flypathIntro)
        _flypathIntro->EventFinishedPath.Add(this, &TutorialIntroScript::FlypathFinished);
    else
        _flyPathFinished = true;
    _tutorialProcess = StartRoutine(TutorialProcess());
}

void TutorialIntroScript::OnFrame() {
    if (!_remaningTime.Tick(Time::Delta()) || _finished) return;
    _finished = true;
    if (const Ref<MatchManager> matches = MatchManager::Instance()) matches->EnableTutorialIntroScript(false);
    ShowHud(false);
    if (tutorial) tutorial->ShowMessagePanel(false);
    _tutorialProcess.Stop();
    StartRoutine(ShowTutorialEndScreen());
}

void TutorialIntroScript::EnteredArea(int area) {
    if (area == 1) _eneteredArea1 = true;
}

void TutorialIntroScript::LockAfterDeath(Ref<PlayerController> player) {
    if (player)
        if (const Ref<BotController> brain = player->GetComponent<BotController>()) brain->SetLock(true);
}

bool TutorialIntroScript::CheckArrival(Vector3 pos, Vector3 arrivalPos) {
    return Vector3::Distance(pos, arrivalPos) < 1;
}

Ref<PlayerController> TutorialIntroScript::AddBot(const SceneObject& spawn) {
    return MatchManager::Instance()->AddBot(Team::B, spawn, MatchManager::FreshBotId);
}

void TutorialIntroScript::Freeze(const Ref<PlayerController>& bot, bool healthBar) {
    if (!bot) return;
    bot->SetMoveSpeedMultiplier(0);
    if (const Ref<BotController> brain = bot->GetComponent<BotController>()) {
        brain->LockConsumables = true;
        brain->LockUltimate = true;
        brain->SetCanFollowPoints(false);
        brain->SetCanShoot(false);
    }
    bot->OnDied.Add(this, &TutorialIntroScript::LockAfterDeath);
    bot->SetDestroyOnKill(true);
    if (const Ref<Health> health = bot->GetHealth(); health && healthBar) health->ShowEnemyBar();
}

void TutorialIntroScript::SetPlayerControls(bool move, bool aim) {
    if (const Ref<InputManager> input = InputManager::Instance()) {
        input->SetMoveEnabled(move);
        input->SetAimEnabled(aim);
    }
}

void TutorialIntroScript::ShowArrowHint(const Ref<PlayerController>& enemy) {
    if (!_hintEnemyArrow || !enemy) return;
    _hintEnemyArrow->SetParent(enemy->GetObject(), Keep::LocalPose);
    _hintEnemyArrow->SetLocalPosition(Vector3::Up * 4);
    _hintEnemyArrow->SetActive(true);
}

void TutorialIntroScript::DisableArrowHint() {
    if (!_hintEnemyArrow) return;
    _hintEnemyArrow->SetParent(nullptr);
    _hintEnemyArrow->SetActive(false);
}

void TutorialIntroScript::Display(const Ref<LocalizationKey>& key, const Ref<LocalizationKey>& withKeys) {
    const bool keys = withKeys && Input::DeviceInUse() == InputDevice::KeyboardAndMouse;
    const Ref<LocalizationKey>& shown = keys ? withKeys : key;
    if (tutorial && shown) tutorial->DisplayMessage(shown->GetLocalized());
}

void TutorialIntroScript::ShowMessagePanel(bool shown) {
    if (tutorial) tutorial->ShowMessagePanel(shown);
}

Routine TutorialIntroScript::WaitForMove(Ref<PlayerController> player) {
    const Vector3 start = player->GetObject().Position();
    co_await Until{[&] { return !player || Vector3::Distance(player->GetObject().Position(), start) >= 1; }};
}

Routine TutorialIntroScript::WaitForKillEnemy(Ref<PlayerController> bot) {
    co_await Until{[&] { return !bot || !bot->GetHealth() || !bot->GetHealth()->IsAlive(); }};
}

Routine TutorialIntroScript::WaitWhileReadingExplanation() {
    co_await Until{[] {
        const Ref<Hud> hud = Hud::Instance();
        return !hud || !hud->IsReadingExplanationPopup();
    }};
}

Routine TutorialIntroScript::TutorialProcess() {
    co_await Until{[] { return !App::IsLoading() && InGameScreens::Instance(); }};
    ShowHud(false);
    const Ref<MatchManager> matches = MatchManager::Instance();
    co_await Until{[&] { return matches->LocalPlayer() && matches->GetObjective(); }};

    const Ref<PlayerController> player = matches->LocalPlayer();
    const Ref<InputManager> input = InputManager::Instance();
    matches->GetObjective()->SetDontEndMatch(true);
    for (const Ref<SceneObject> hidden : {_arrowsFirst, _firstArea})
        if (hidden) hidden->SetActive(false);
    player->GetHealth()->SetAssyntoticDamage(true);
    if (const Ref<UltimateManager> ultimate = player->GetUltimateManager()) ultimate->SetIncrementSpeedMultiplier(0);
    input->AllowAutoShoot(false);
    SetPlayerControls(false, false);
    input->SetSwitchWeaponEnable(false);
    InputManager::SetAutoShootEnabled(true);
    player->GetPerspectiveControl()->SwitchToThirdPerson();

    const Ref<PlayerController> container = AddBot(*_spawnContainer);
    const Ref<PlayerController> base = AddBot(*_spawnBase);
    const Ref<PlayerController> base2 = AddBot(*_spawnBase2);
    for (const Ref<PlayerController>& bot : {container, base, base2}) Freeze(bot);
    co_await NextFrame{};
    std::vector<Ref<PlayerController>> ultimateGroup;
    for (const Ref<SceneObject>& spawn : _spawnsUltimate) {
        const Ref<PlayerController> bot = AddBot(*spawn);
        Freeze(bot, false);
        ultimateGroup.push_back(bot);
    }
    co_await NextFrame{};
    for (const Ref<PlayerController>& bot : {container, base, base2})
        if (bot) bot->GetHealth()->SetMaxHealth(EnemyHealth);
    for (const Ref<PlayerController>& bot : ultimateGroup)
        if (bot) bot->GetHealth()->SetMaxHealth(EnemyHealth);
    player->GetObject().SetForward(_endPositionBase->Position() - player->GetObject().Position());

    // Welcome, once the camera has flown in, then the look lesson.
    co_await Until{[this] { return _flyPathFinished; }};
    if (_flypathCamera) _flypathCamera->SetActive(false);
    tutorial = InGameScreens::Instance()->ShowScreen<HudTutorial>();
    if (_keyWelcome) tutorial->DisplayMessage(_keyWelcome->GetLocalized(std::string{"Gravik Brawl"}));
    ShowMessagePanel(true);
    co_await Seconds{3};
    player->GetPerspectiveControl()->SwitchToFirstPerson();
    input->SetAimEnabled(true);
    tutorial->ShowMoveTutorial(false);
    tutorial->ShowAimTutorial(true);
    Display(_keyDrag, _keyDragMouse);
    co_await Seconds{2.5f};
    if (_firstBlocker) _firstBlocker->SetActive(false);
    if (base) {
        base->SetMoveSpeedMultiplier(1);
        if (const Ref<BotController> brain = base->GetComponent<BotController>())
            brain->SetDestination(_endPositionBase->Position());
    }
    co_await Seconds{2.5f};

    // The move lesson.
    input->SetMoveEnabled(true);
    tutorial->ShowBg(false, false);
    tutorial->ShowAimTutorial(false);
    tutorial->ShowMoveTutorial(true);
    Display(_keyJoystick, _keyJoystickKeys);
    co_await WaitForMove(player);

    if (_firstBlocker) _firstBlocker->SetActive(true);
    tutorial->CompleteStep(0);
    Analytics::TutorialPart1End();
    tutorial->ShowMoveTutorial(false);
    ShowMessagePanel(false);
    SetPlayerControls(false, false);
    // The explanations are cards of the HUD, so the HUD comes up with the first one.
    ShowHud(true);
    const Ref<Hud> hud = Hud::Instance();
    hud->SetShowRankingButton(false);
    hud->SetShowConsumables(false);
    hud->ShowExplanationPopUp(Hud::ExplanationPopUp::AutoShoot);
    co_await WaitWhileReadingExplanation();

    // The first kill, with automatic fire.
    SetPlayerControls(true, true);
    ShowMessagePanel(true);
    Display(_killEnemy);
    input->AllowAutoShoot(true);
    co_await Seconds{0.1f};
    if (_arrowsFirst) _arrowsFirst->SetActive(true);
    if (base)
        if (const Ref<BotController> brain = base->GetComponent<BotController>()) brain->SetCanShoot(true);
    ShowArrowHint(base);
    co_await WaitForKillEnemy(base);

    Analytics::TutorialPart2End();
    DisableArrowHint();
    if (_firstBlocker) _firstBlocker->SetActive(false);
    Display(_keyMoveToArea);
    if (_firstArea) _firstArea->SetActive(true);
    co_await Until{[this] { return _eneteredArea1; }};

    Display(_killEnemy);
    if (_firstAreaBounds) _firstAreaBounds->SetActive(false);
    if (_arrowsFirst) _arrowsFirst->SetActive(false);
    if (const Ref<FeedbackMessages> feedback = FeedbackMessages::Instance()) feedback->SetDontShowMessages(true);
    co_await Seconds{1};

    // The second kill, by hand.
    SetPlayerControls(false, false);
    hud->ShowExplanationPopUp(Hud::ExplanationPopUp::TapToShoot);
    ShowMessagePanel(false);
    InputManager::SetAutoShootEnabled(false);
    if (base2) {
        base2->SetMoveSpeedMultiplier(1);
        if (const Ref<BotController> brain = base2->GetComponent<BotController>())
            brain->SetDestination(_endPositionBase2->Position());
    }
    co_await WaitWhileReadingExplanation();
    hud->ShowTutorialHandShoot(true);
    ShowMessagePanel(true);
    Display(_killEnemy, _killEnemyMouse);
    SetPlayerControls(true, true);
    if (base2)
        if (const Ref<BotController> brain = base2->GetComponent<BotController>()) brain->SetCanShoot(true);
    ShowArrowHint(base2);
    co_await WaitForKillEnemy(base2);

    hud->ShowTutorialHandShoot(false);
    DisableArrowHint();
    co_await Seconds{2};

    // The player chooses a way of shooting, then meets the enemy by the containers.
    SetPlayerControls(false, false);
    hud->ShowExplanationPopUp(Hud::ExplanationPopUp::ChooseMode);
    ShowMessagePanel(false);
    co_await WaitWhileReadingExplanation();
    ShowMessagePanel(true);
    Display(_killEnemy);
    SetPlayerControls(true, true);
    Analytics::TutorialPart2p1End();
    if (container)
        if (const Ref<BotController> brain = container->GetComponent<BotController>()) brain->SetCanShoot(true);
    ShowArrowHint(container);
    co_await WaitForKillEnemy(container);

    Analytics::TutorialPart2p2End();
    DisableArrowHint();
    Display(_excelent);
    tutorial->CompleteStep(1);
    co_await Seconds{0.5f};

    // The ultimate lesson: a group walks up, and the ultimate charges at once.
    for (size_t i = 0; i < ultimateGroup.size(); ++i)
        if (const Ref<PlayerController>& bot = ultimateGroup[i]; bot && i < _endPositionsUltimate.size()) {
            bot->SetMoveSpeedMultiplier(1);
            if (const Ref<BotController> brain = bot->GetComponent<BotController>())
                brain->SetDestination(_endPositionsUltimate[i]->Position());
        }
    StartRoutine(StopAfterArrival(ultimateGroup));
    co_await Seconds{2};
    ShowMessagePanel(false);
    if (const Ref<FeedbackMessages> feedback = FeedbackMessages::Instance()) feedback->SetDontShowMessages(false);
    if (const Ref<UltimateManager> ultimate = player->GetUltimateManager())
        ultimate->SetIncrementSpeedMultiplier(UltimateLessonChargeRate);
    co_await WaitForUltimate(player);

    Analytics::TutorialPart3End();
    tutorial->CompleteStep(2);
    co_await Seconds{1};
    StartRoutine(ShowTutorialEndScreen());
}

Routine TutorialIntroScript::StopAfterArrival(std::vector<Ref<PlayerController>> bots) {
    std::vector<bool> arrived(bots.size(), false);
    for (;;) {
        for (size_t i = 0; i < bots.size(); ++i) {
            if (arrived[i]) continue;
            if (!bots[i] || i >= _endPositionsUltimate.size()) {
                arrived[i] = true;
                continue;
            }
            arrived[i] = CheckArrival(bots[i]->GetObject().Position(), _endPositionsUltimate[i]->Position());
            if (arrived[i]) bots[i]->SetMoveSpeedMultiplier(0);
        }
        if (std::ranges::all_of(arrived, std::identity{})) co_return;
        co_await NextFrame{};
    }
}

Routine TutorialIntroScript::WaitForUltimate(Ref<PlayerController> player) {
    co_await Until{[&] { return !player || player->CanUseUltimate(); }};
    if (!player) co_return;
    const Ref<Hud> hud = Hud::Instance();
    if (hud) hud->ForceUseUltimateTutorial(true);
    const Ref<UltimateManager> ultimate = player->GetUltimateManager();
    for (;;) {
        if (!player || (!player->CanUseUltimate() && !player->IsUsingUltimate())) co_return;
        if (player->IsUsingUltimate()) {
            if (ultimate) ultimate->SetIncrementSpeedMultiplier(0);
            if (hud) hud->ForceUseUltimateTutorial(false);
        }
        co_await NextFrame{};
    }
}

Routine TutorialIntroScript::ShowTutorialEndScreen() {
    // Whichever way the lesson ends, it ends once: the time limit may not start it again.
    _remaningTime.Disarm();
    _finished = true;
    const Ref<MatchManager> matches = MatchManager::Instance();
    if (matches) {
        if (const Ref<GameModeController> objective = matches->GetObjective()) objective->SetFreezeTime(true);
        MatchManager::SetState(MatchState::Ended);
        matches->EnableTutorialIntroScript(false);
    }
    SetPlayerControls(false, false);
    if (const Ref<InGameScreens> screens = InGameScreens::Instance())
        if (const Ref<HudTutorial> overlay = screens->GetScreen<HudTutorial>()) overlay->ShowTutorialEndFeedback();
    if (const auto player = PlayerServices::Current().SignedInPlayer())
        player->Tutorial().FinishTutorialStep(Constants::TutorialSteps::BattleControls, true);
    Analytics::EndTutorial();
    co_await Seconds{MenuDelaySeconds};
    App::LoadMenu();
}
