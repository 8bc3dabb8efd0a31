/*
 * Runs a scripted lesson against bots: looking, moving, three kills with different ways of
 * shooting, the ultimate on a group, and a scoped shot at a sniper that a kill camera replays.
 * TutorialProcess is one long routine that goes through the lessons in order and waits between
 * them on polled conditions or on flags such as _eneteredArea1 and _killCamOver. Short side
 * routines move the arrow and the bots in the meantime. The end of that routine and the time limit
 * checked in OnFrame both lead to ShowTutorialEndScreen, which ends the match and loads the menu.
 */
#include "bots/tutorial/TutorialIntroScript.h"

#include "app/App.h"
#include "base/Fields.h"
#include "bots/BotController.h"
#include "bots/tutorial/FlyPath.h"
#include "bots/tutorial/NewKillCam.h"
#include "combat/ultimates/UltimateManager.h"
#include "combat/weapons/LocalWeapon.h"
#include "combat/weapons/WeaponManager.h"
#include "core/TutorialSteps.h"
#include "core/localization/LocalizationKey.h"
#include "core/services/BuildInfo.h"
#include "data/PlayerServices.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "data/user/PublicProfile.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Time.h"
#include "hud/FeedbackMessages.h"
#include "hud/Hud.h"
#include "hud/HudTutorial.h"
#include "hud/InGameScreens.h"
#include "match/manager/MatchManager.h"
#include "match/modes/GameModeController.h"
#include "match/network/NetworkUserProfile.h"
#include "player/controller/PlayerController.h"
#include "player/health/Health.h"
#include "player/input/HelpersControl.h"
#include "player/input/InputManager.h"
#include "player/view/PerspectiveControl.h"
#include "player/view/PlayerModel.h"
#include "player/view/Ragdoll.h"
#include "services/analytics/TutorialEvents.h"

using namespace Engine;

// Being listed under FIELDS does not mean that a reference is tested later: the spawns,
// _endPositionBase and _killCam are dereferenced in TutorialProcess without a check, so they must
// be set.
DESCRIBE(TutorialIntroScript,
         FIELDS(_flypathIntro, _flypathCamera, _maxTime, _aimUpCollider, _killCam, _bloodParticle, _hintEnemyArrow,
                _firstBlocker, _firstArea, _firstAreaBounds, _firstAreaBlockShooting, _firstAreaColliders, _sniperArea,
                _sniperAreaBounds, _sniperAreaColliders, _arrowsFirst, _arrowsSecond, _arrowsThird, _spawnBase,
                _endPositionBase, _spawnBase2, _endPositionBase2, _spawnContainer, _spawnsUltimate,
                _endPositionsUltimate, _sniperSpawn, _sniperFirstPosition, _sniperEndPosition, _keyWelcome,
                _keyJoystick, _keyDrag, _keyMoveToArea, _killEnemy, _killEnemySniper, _excelent, _baseEnemyData,
                _containerEnemyData, _sniperData, _enemiesUltimateData),
         OPTIONAL(_secondEnemyBlockShooting, _keyJoystickKeys, _keyDragMouse, _killEnemyMouse, _killEnemySniperMouse),
         METHODS(EnteredArea, KillCamOver))

namespace {

constexpr float EnemyHealth = 70;
// How long the end feedback stays up before the menu loads.
constexpr float MenuDelaySeconds = 2.5f;
/// How much faster than usual the ultimate charges in its lesson.
constexpr float UltimateLessonChargeRate = 200;
/// The physics layer of walls that hold players and let shots through.
constexpr int PlayerWallsLayer = 17;
// Height of the arrow above the enemy's origin, in the enemy's local space.
constexpr float ArrowHeight = 4;
/// The push on the container enemy's chest when it falls.
constexpr float ContainerFallForce = 350;
/// How wide the sniper's aim assistance catches.
constexpr float SniperSnapRadius = 10;
/// Seconds before the arrow points at the sniper.
constexpr float SniperArrowDelay = 2;

void ShowHud(bool shown) {
    const Ref<InGameScreens> screens = InGameScreens::Instance();
    if (!screens) return;
    if (shown)
        screens->ShowScreen<Hud>();
    else
        screens->HideScreen<Hud>();
}

} // namespace

// Returns true once for each arming, on the tick that takes the rest below zero. With 1 second
// left and frames of 0.6, the first call leaves 0.4 and returns false, the second reaches -0.2 and
// returns true, and later calls return false. A rest of exactly zero has not expired yet.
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
    // Without an intro path there is nothing to report its end, so the flag is set at once;
    // otherwise TutorialProcess would wait for it until the time limit.
    if (_flypathIntro)
        _flypathIntro->EventFinishedPath.Add(this, &TutorialIntroScript::FlypathFinished);
    else
        _flyPathFinished = true;
    _tutorialProcess = StartRoutine(TutorialProcess());
}

// The waits in the lessons have no timeouts of their own, so this limit is what gets a player out
// who never does what a lesson asks.
void TutorialIntroScript::OnFrame() {
    if (!_remaningTime.Tick(Time::Delta()) || _finished) return;
    _finished = true;
    if (const Ref<MatchManager> matches = MatchManager::Instance()) matches->EnableTutorialIntroScript(false);
    ShowHud(false);
    // The overlay is created only at the welcome, and the limit can run out before that.
    if (tutorial) tutorial->ShowMessagePanel(false);
    // Stopped before the end screen starts, because a lesson that went on could give the controls
    // back to the player or start a second end screen.
    _tutorialProcess.Stop();
    StartRoutine(ShowTutorialEndScreen());
}

// The flags are set and not cleared here, so an entry reported before the lesson waits for it
// still counts. Numbers other than 1 and 2 are ignored.
void TutorialIntroScript::EnteredArea(int area) {
    if (area == 1) _eneteredArea1 = true;
    if (area == 2) _eneteredArea2 = true;
}

void TutorialIntroScript::LockAfterDeath(Ref<PlayerController> player) {
    if (player)
        if (const Ref<BotController> brain = player->GetComponent<BotController>()) brain->SetLock(true);
}

// Arrival is within one unit in all three dimensions, so a destination placed well above or below
// the bot's position is not reached. An offset of (0.6, 0, 0.6) is about 0.85 away and counts;
// (0.6, 0.6, 0.6) is about 1.04 away and does not.
bool TutorialIntroScript::CheckArrival(Vector3 pos, Vector3 arrivalPos) {
    return Vector3::Distance(pos, arrivalPos) < 1;
}

// Tests the axis-aligned world box from above: height is ignored and the edges count as inside. A
// turned collider is therefore larger here than its shape; a 10 by 10 square turned by 45 degrees
// is tested as about 14.1 by 14.1.
bool TutorialIntroScript::IsPointWithinCollider(const Collider& collider, Vector3 point) {
    const Bounds bounds = collider.WorldBounds();
    const Vector3 min = bounds.Min(), max = bounds.Max();
    return point.x >= min.x && point.x <= max.x && point.z >= min.z && point.z <= max.z;
}

// Bots made here are on team B. The character goes into every loadout of the bot's profile, so it
// applies whichever loadout is used. The result can be null, and callers are expected to test it.
Ref<PlayerController> TutorialIntroScript::AddBot(const SceneObject& spawn, const Ref<CharacterData>& character) {
    const Ref<PlayerController> bot = MatchManager::Instance()->AddBot(Team::B, spawn, MatchManager::FreshBotId);
    if (bot && character && bot->UserProfile() && bot->UserProfile()->publicProfile)
        for (const auto& loadout : bot->UserProfile()->publicProfile->loadouts)
            if (loadout) loadout->character = std::make_shared<CharacterDataItem>(character);
    return bot;
}

// Puts a bot on hold until its lesson. Release later gives back its speed and LetShoot its fire;
// consumables, the ultimate and following points stay off for good. On death LockAfterDeath locks
// its brain.
void TutorialIntroScript::Freeze(const Ref<PlayerController>& bot, bool healthBar) {
    if (!bot) return;
    bot->SetMoveSpeedMultiplier(0);
    if (const Ref<BotController> brain = bot->GetComponent<BotController>()) {
        brain->SetLockConsumables(true);
        brain->SetLockUltimate(true);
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

void TutorialIntroScript::SetActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Shown from the end of the move lesson until the container enemy's fight, then again from the
// approach of the ultimate group until the player uses the ultimate.
void TutorialIntroScript::ShowBlockShooting(bool shown) {
    if (_firstAreaBlockShooting) _firstAreaBlockShooting->GetObject().SetActive(shown);
}

// With a null weapon nothing happens and the player keeps what is in hand, which is how a missing
// sniper rifle is tolerated.
void TutorialIntroScript::GiveWeapon(PlayerController& player, const std::shared_ptr<WeaponDataItem>& weapon) {
    if (const Ref<WeaponManager> weapons = player.GetWeaponManager(); weapons && weapon)
        weapons->CreateWeapons({weapon});
}

// The parent doubles as the mark that the hint is still wanted. It is set before the delay, and
// DisableArrowHint clears it, so a sniper killed within the two seconds leaves the arrow hidden.
// Callers start this routine without awaiting it, so that the wait for the kill begins at once.
// One arrow serves all enemies in turn.
Routine TutorialIntroScript::ShowArrowHint(Ref<PlayerController> enemy, float delay) {
    if (!_hintEnemyArrow || !enemy) co_return;
    _hintEnemyArrow->SetParent(enemy->GetObject(), Keep::LocalPose);
    _hintEnemyArrow->SetLocalPosition(Vector3::Up * ArrowHeight);
    co_await Seconds{delay};
    // Taken down in the meantime, with its enemy or by the lesson.
    if (_hintEnemyArrow && _hintEnemyArrow->Parent()) _hintEnemyArrow->SetActive(true);
}

void TutorialIntroScript::DisableArrowHint() {
    if (!_hintEnemyArrow) return;
    _hintEnemyArrow->SetParent(nullptr);
    _hintEnemyArrow->SetActive(false);
}

void TutorialIntroScript::Display(const Ref<LocalizationKey>& key, const Ref<LocalizationKey>& withKeys) {
    if (tutorial) tutorial->DisplayMessage(key, withKeys);
}

void TutorialIntroScript::ShowMessagePanel(bool shown) {
    if (tutorial) tutorial->ShowMessagePanel(shown);
}

// Measures how far the player is from the place where the wait began, not the length of the walk:
// going half a unit out and back does not count. A player who is gone ends the wait.
Routine TutorialIntroScript::WaitForMove(Ref<PlayerController> player) {
    const Vector3 start = player->GetObject().Position();
    co_await Until{[&] { return !player || Vector3::Distance(player->GetObject().Position(), start) >= 1; }};
}

// A bot that failed to spawn or has already been destroyed counts as killed, so the lesson goes
// on.
Routine TutorialIntroScript::WaitForKillEnemy(Ref<PlayerController> bot) {
    co_await Until{[&] { return !bot || !bot->GetHealth() || !bot->GetHealth()->IsAlive(); }};
}

// Call it after the popup has been shown, since with no popup open the wait ends immediately. The
// same happens without a HUD.
Routine TutorialIntroScript::WaitWhileReadingExplanation() {
    co_await Until{[] {
        const Ref<Hud> hud = Hud::Instance();
        return !hud || !hud->IsReadingExplanationPopup();
    }};
}

// The enemies of the earlier lessons are spawned at the start and frozen, then let go one lesson
// at a time; only the sniper is added when its own lesson begins. Controls are switched off around
// each explanation card and back on once it has been read.
Routine TutorialIntroScript::TutorialProcess() {
    co_await Until{[] { return !App::IsLoading() && InGameScreens::Instance(); }};
    ShowHud(false);
    const Ref<MatchManager> matches = MatchManager::Instance();
    // Both are dereferenced right below without a test, so neither may be missing when the wait
    // ends.
    co_await Until{[&] { return matches->LocalPlayer() && matches->GetObjective(); }};

    const Ref<PlayerController> player = matches->LocalPlayer();
    const Ref<InputManager> input = InputManager::Instance();
    // The lesson decides when the match is over: ShowTutorialEndScreen sets the ended state
    // itself.
    matches->GetObjective()->SetDontEndMatch(true);
    const std::shared_ptr<WeaponDataItem> sniperRifle = FindSniperRifle();
    // Cuts the player's weapons down to the first one for the lessons before the sniper.
    if (const Ref<WeaponManager> weapons = player->GetWeaponManager(); weapons && !weapons->Weapons().empty())
        GiveWeapon(*player, weapons->Weapons()[0]);
    for (const Ref<SceneObject>& hidden : {_arrowsFirst, _arrowsSecond, _arrowsThird, _firstArea, _sniperArea})
        SetActive(hidden, false);
    SetActive(player->AimAxis(), false);
    player->GetHealth()->SetAssyntoticDamage(true);
    // Holds the charge back until the ultimate lesson, which raises the multiplier to
    // UltimateLessonChargeRate.
    if (const Ref<UltimateManager> ultimate = player->GetUltimateManager()) ultimate->SetIncrementSpeedMultiplier(0);
    // Two separate switches: this one holds automatic fire back during the lesson, while
    // SetAutoShootEnabled further down sets the way of shooting that later battles keep.
    input->AllowAutoShoot(false);
    SetPlayerControls(false, false);
    input->SetSwitchWeaponEnable(false);
    InputManager::SetAutoShootEnabled(true);
    player->GetPerspectiveControl()->SwitchToThirdPerson();

    const Ref<PlayerController> container = AddBot(*_spawnContainer, _containerEnemyData);
    const Ref<PlayerController> base = AddBot(*_spawnBase, _baseEnemyData);
    const Ref<PlayerController> base2 = AddBot(*_spawnBase2, _baseEnemyData);
    for (const Ref<PlayerController>& bot : {container, base, base2}) Freeze(bot);
    co_await NextFrame{};
    std::vector<Ref<PlayerController>> ultimateGroup;
    for (size_t i = 0; i < _spawnsUltimate.size(); ++i) {
        const Ref<PlayerController> bot =
            AddBot(*_spawnsUltimate[i], _enemiesUltimateData[i % _enemiesUltimateData.size()]);
        Freeze(bot, false);
        // A null bot is added as well, so that each index still matches its place in
        // _endPositionsUltimate.
        ultimateGroup.push_back(bot);
    }
    co_await NextFrame{};
    for (const Ref<PlayerController>& bot : {container, base, base2})
        if (bot) bot->GetHealth()->SetMaxHealth(EnemyHealth);
    for (const Ref<PlayerController>& bot : ultimateGroup)
        if (bot) bot->GetHealth()->SetMaxHealth(EnemyHealth);
    // Turns the player toward the spot where the first enemy will come to stand.
    player->GetObject().SetForward(_endPositionBase->Position() - player->GetObject().Position());

    // Welcome, once the camera has flown in, then the look lesson.
    co_await Until{[this] { return _flyPathFinished; }};
    SetActive(_flypathCamera, false);
    SetActive(player->AimAxis(), true);
    // Until this assignment Display and ShowMessagePanel do nothing, because they test this
    // pointer.
    tutorial = InGameScreens::Instance()->ShowScreen<HudTutorial>();
    // Formatted here rather than through Display, since the welcome text takes the product name as
    // an argument.
    if (_keyWelcome) tutorial->DisplayMessage(_keyWelcome->GetLocalized(Vexlo::Core::BuildInfo::ProductName()));
    ShowMessagePanel(true);
    co_await Seconds{3};
    player->GetPerspectiveControl()->SwitchToFirstPerson();
    input->SetAimEnabled(true);
    tutorial->ShowMoveTutorial(false);
    tutorial->ShowAimTutorial(true);
    Display(_keyDrag, _keyDragMouse);
    co_await Seconds{2.5f};
    // The blocker opens as the first enemy sets off, closes once the player has moved, and opens
    // for good after that enemy's death.
    SetActive(_firstBlocker, false);
    Release(base, _endPositionBase);
    co_await Seconds{2.5f};

    // The move lesson.
    input->SetMoveEnabled(true);
    tutorial->ShowBg(false, false);
    tutorial->ShowAimTutorial(false);
    tutorial->ShowMoveTutorial(true);
    Display(_keyJoystick, _keyJoystickKeys);
    co_await WaitForMove(player);

    SetActive(_firstBlocker, true);
    // Three steps are marked in the whole lesson: 0 after moving, 1 after the third kill and 2
    // after the ultimate. The sniper has none.
    tutorial->CompleteStep(0);
    ShowBlockShooting(true);
    Analytics::TutorialPart1End();
    tutorial->ShowMoveTutorial(false);
    ShowMessagePanel(false);
    SetPlayerControls(false, false);
    // The explanations are cards of the HUD, so the HUD comes up with the first one.
    ShowHud(true);
    const Ref<Hud> hud = Hud::Instance();
    hud->SetShowRankingButton(false);
    hud->SetShowConsumables(false);
    hud->SetShowReload(false);
    hud->SetShowScore(true);
    hud->SetShowSwitchWeapon(false);
    hud->ShowExplanationPopUp(Hud::ExplanationPopUp::AutoShoot);
    co_await WaitWhileReadingExplanation();

    // The first kill, with automatic fire.
    SetPlayerControls(true, true);
    ShowMessagePanel(true);
    Display(_killEnemy);
    input->AllowAutoShoot(true);
    co_await Seconds{0.1f};
    SetActive(_arrowsFirst, true);
    // The first enemy has walked to its place without firing; only now, with the card read and the
    // controls back, may it shoot.
    LetShoot(base);
    StartRoutine(ShowArrowHint(base, 0));
    co_await WaitForKillEnemy(base);

    Analytics::TutorialPart2End();
    DisableArrowHint();
    SetActive(_firstBlocker, false);
    Display(_keyMoveToArea);
    SetActive(_firstArea, true);
    co_await Until{[this] { return _eneteredArea1; }};

    Display(_killEnemy);
    SetActive(_firstAreaBounds, false);
    SetActive(_firstAreaColliders, true);
    if (_firstAreaColliders) _firstAreaColliders->SetLayerRecursively(PlayerWallsLayer);
    SetActive(_arrowsFirst, false);
    tutorial->ShowMoveTutorial(false);
    // Feedback messages stay off through the second and third kills and come back in the ultimate
    // lesson.
    if (const Ref<FeedbackMessages> feedback = FeedbackMessages::Instance()) feedback->SetDontShowMessages(true);
    co_await Seconds{1};

    // The second kill, by hand.
    SetPlayerControls(false, false);
    hud->ShowExplanationPopUp(Hud::ExplanationPopUp::TapToShoot);
    ShowMessagePanel(false);
    InputManager::SetAutoShootEnabled(false);
    // The second enemy walks to its place while the card is being read, but gets leave to shoot
    // only after the card is closed.
    Release(base2, _endPositionBase2);
    co_await WaitWhileReadingExplanation();
    hud->ShowTutorialHandShoot(true);
    ShowMessagePanel(true);
    Display(_killEnemy, _killEnemyMouse);
    SetPlayerControls(true, true);
    SetActive(_secondEnemyBlockShooting, false);
    LetShoot(base2);
    StartRoutine(ShowArrowHint(base2, 0));
    co_await WaitForKillEnemy(base2);

    hud->ShowTutorialHandShoot(false);
    DisableArrowHint();
    co_await Seconds{2};

    // The player chooses a way of shooting, then meets the enemy by the containers.
    SetPlayerControls(false, false);
    hud->ShowExplanationPopUp(Hud::ExplanationPopUp::ChooseMode);
    ShowMessagePanel(false);
    co_await WaitWhileReadingExplanation();
    // From here on the end screen leaves the shooting mode alone. Before this point the mode may
    // still be the manual fire that the second kill forced.
    _shootingModeChosen = true;
    ShowMessagePanel(true);
    Display(_killEnemy);
    SetPlayerControls(true, true);
    Analytics::TutorialPart2p1End();
    ShowBlockShooting(false);
    LetShoot(container);
    StartRoutine(ShowArrowHint(container, 0));
    co_await WaitForKillEnemy(container);

    Analytics::TutorialPart2p2End();
    DisableArrowHint();
    Display(_excelent);
    tutorial->CompleteStep(1);
    // The body is thrown along the way it was facing. By now the bot may already be gone, and then
    // the push is skipped.
    if (container)
        if (const Ref<PlayerModel> model = container->GetPerspectiveControl()->GetPlayerModel();
            model && model->GetRagdoll())
            model->GetRagdoll()->Activate(true, HumanBone::Chest,
                                          container->GetObject().Forward() * ContainerFallForce);
    co_await Seconds{0.5f};

    // The ultimate lesson: a group walks up, and the ultimate charges at once.
    ShowBlockShooting(true);
    // Takes the walls off the layer that lets shots through before the group walks up.
    if (_firstAreaColliders) _firstAreaColliders->SetLayerRecursively(0);
    // Bots and end positions are paired by index. A bot without a position stays frozen, and
    // StopAfterArrival counts it as arrived.
    for (size_t i = 0; i < ultimateGroup.size() && i < _endPositionsUltimate.size(); ++i)
        Release(ultimateGroup[i], _endPositionsUltimate[i]);
    StartRoutine(StopAfterArrival(ultimateGroup));
    co_await Seconds{2};
    ShowMessagePanel(false);
    if (const Ref<FeedbackMessages> feedback = FeedbackMessages::Instance()) feedback->SetDontShowMessages(false);
    if (const Ref<UltimateManager> ultimate = player->GetUltimateManager())
        ultimate->SetIncrementSpeedMultiplier(UltimateLessonChargeRate);
    if (_aimUpCollider) _aimUpCollider->GetObject().SetActive(true);
    co_await WaitForUltimate(player);

    Analytics::TutorialPart3End();
    tutorial->CompleteStep(2);
    if (_aimUpCollider) _aimUpCollider->GetObject().SetActive(false);
    co_await Seconds{4.5f};

    // The sniper: walk to the second area, take the rifle, look through its scope.
    ShowMessagePanel(true);
    SetActive(_firstArea, false);
    SetActive(_arrowsThird, true);
    SetActive(_sniperArea, true);
    Display(_keyMoveToArea);
    // The sniper does not go through Freeze. It is held at speed 0 until the player reaches the
    // second area, and since LockAfterDeath is not attached to it, its brain is locked by hand
    // after the kill.
    const Ref<PlayerController> sniper = AddBot(*_sniperSpawn, _sniperData);
    if (sniper) {
        sniper->SetMoveSpeedMultiplier(0);
        if (const Ref<BotController> brain = sniper->GetComponent<BotController>()) {
            brain->SetLockConsumables(true);
            brain->SetLockUltimate(true);
            brain->SetCanFollowPoints(true);
            brain->SetEnabledSeekTarget(false);
        }
    }
    co_await Until{[this] { return _eneteredArea2; }};

    player->SetInitTimer(0);
    GiveWeapon(*player, sniperRifle);
    player->SetInitTimer(player->InitTime());
    if (const Ref<WeaponManager> weapons = player->GetWeaponManager()) {
        weapons->ManualCancelReload();
        // A full clip of the rifle's own: the player's primary holds more, which the rifle's magazine cannot.
        if (const std::shared_ptr<WeaponDataItem> rifle = weapons->CurrentWeapon())
            weapons->SetCurrentAmmo(rifle->CurrentAttributes().clipSize);
    }
    Analytics::TutorialPart3p1End();
    SetActive(_arrowsThird, false);
    Display(_killEnemySniper, _killEnemySniperMouse);
    if (sniper) {
        if (const Ref<HelpersControl> helpers = sniper->GetComponent<HelpersControl>())
            helpers->SetSnapRadius(SniperSnapRadius);
        // Stays on until the kill camera is over. WaitForKillEnemy does not depend on a
        // notification, as it polls IsAlive.
        sniper->GetHealth()->SetDelayNotify(true);
        sniper->SetMoveSpeedMultiplier(1);
        sniper->FinishSafeSpawn();
    }
    co_await NextFrame{};
    if (sniper) {
        sniper->GetHealth()->SetMaxHealth(EnemyHealth);
        // Started on its own so that the sniper walks while the scope tip waits for the player.
        StartRoutine(FollowPathThanStop(sniper, {_sniperFirstPosition, _sniperEndPosition}));
    }
    SetActive(_sniperAreaBounds, false);
    SetActive(_sniperAreaColliders, true);
    // Automatic fire is held back until the player has looked through the scope, so the sniper is
    // not shot before the tip has been followed.
    input->AllowAutoShoot(false);
    co_await ScopeTip(player);

    input->AllowAutoShoot(true);
    StartRoutine(ShowArrowHint(sniper, SniperArrowDelay));
    co_await WaitForKillEnemy(sniper);

    // The last shot again, slowly, from the muzzle to the sniper.
    Analytics::TutorialPart3p2End();
    DisableArrowHint();
    if (sniper)
        if (const Ref<BotController> brain = sniper->GetComponent<BotController>()) brain->SetLock(true);
    ShowMessagePanel(false);
    // The call is a toggle, so without the test it would raise the scope for a player who had
    // already lowered it.
    if (player->IsScoped()) input->ToggleScope();
    const Ref<LocalWeapon> weapon = player->GetWeaponManager()->CurrentLocalWeapon();
    // Falls back to the player's position when no muzzle is available. If the sniper is gone, the
    // camera gets the same point as start and end.
    const Vector3 muzzle =
        weapon && weapon->MuzzleTransform() ? weapon->MuzzleTransform()->Position() : player->GetObject().Position();
    _killCam->StartKillCam(muzzle, sniper ? sniper->BodyCenter()->Position() : muzzle);
    _killCam->_onFinish.Add(this, &TutorialIntroScript::KillCamOver);
    ShowMessagePanel(false);
    ShowHud(false);
    DisableArrowHint();

    co_await Until{[this] { return _killCamOver; }};
    if (sniper && _bloodParticle && !sniper->HitBoxes().empty())
        Instantiate(_bloodParticle, sniper->HitBoxes().back()->Position(), Quaternion::Identity);
    if (sniper) sniper->GetHealth()->SetDelayNotify(false);
    co_await Seconds{1};
    StartRoutine(ShowTutorialEndScreen());
}

// Null when nobody is signed in or the inventory does not hold the rifle.
std::shared_ptr<WeaponDataItem> TutorialIntroScript::FindSniperRifle() {
    const auto signedIn = PlayerServices::Current().SignedInPlayer();
    if (!signedIn) return nullptr;
    for (const auto& weapon : signedIn->Inventory().GetAllWeapons())
        if (weapon && weapon->GetUniqueId().ToString() == SniperRifleId) return weapon;
    return nullptr;
}

// Gives back movement only; shooting waits for LetShoot. Without a destination the bot merely
// regains its speed.
void TutorialIntroScript::Release(const Ref<PlayerController>& bot, const Ref<SceneObject>& destination) {
    if (!bot) return;
    bot->SetMoveSpeedMultiplier(1);
    if (const Ref<BotController> brain = bot->GetComponent<BotController>(); brain && destination)
        brain->SetDestination(destination->Position());
}

void TutorialIntroScript::LetShoot(const Ref<PlayerController>& bot) {
    if (bot)
        if (const Ref<BotController> brain = bot->GetComponent<BotController>()) brain->SetCanShoot(true);
}

// Ends as soon as the player is scoped or gone. The shoot delay is set back to zero on each frame
// until then, including the last one.
Routine TutorialIntroScript::ScopeTip(Ref<PlayerController> player) {
    const Ref<Hud> hud = Hud::Instance();
    if (hud) hud->ForceScopeTutorial(true);
    co_await NextFrame{};
    for (;;) {
        if (const Ref<InputManager> input = InputManager::Instance()) input->SetShootDelayTimer(0);
        if (!player || player->IsScoped()) break;
        co_await NextFrame{};
    }
    if (hud) hud->ForceScopeTutorial(false);
}

// The parameters are taken by value because the routine outlives the temporary list it is started
// with. The brain is looked up afresh after each wait, since the bot can vanish meanwhile. A null
// target is passed over, and a missing bot runs through the list without waiting.
Routine TutorialIntroScript::FollowPathThanStop(Ref<PlayerController> bot,
                                                std::vector<Ref<SceneObject>> arrivalTransforms) {
    const auto brain = [&] { return bot ? bot->GetComponent<BotController>() : nullptr; };
    for (const Ref<SceneObject>& target : arrivalTransforms) {
        if (const Ref<BotController> mind = brain(); mind && target) mind->SetDestination(target->Position());
        co_await Until{
            [&] { return !bot || !target || CheckArrival(bot->GetObject().Position(), target->Position()); }};
    }
    if (const Ref<BotController> mind = brain()) mind->SetLock(true);
}

Routine TutorialIntroScript::WaitForEnterArea(Ref<Collider> area, Ref<PlayerController> player) {
    co_await Until{[&] { return !area || !player || IsPointWithinCollider(*area, player->GetObject().Position()); }};
}

// Stops each bot as it arrives instead of waiting for the group. Arrival is remembered, so a bot
// is halted once and then left alone. Vanished bots and those without an end position count as
// arrived, so they cannot keep the routine going, and an empty group ends at once.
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

// Waits first until the ultimate is charged, then until it has been spent. While it is ready or
// running the loop goes on; it ends when it is neither.
Routine TutorialIntroScript::WaitForUltimate(Ref<PlayerController> player) {
    co_await Until{[&] { return !player || player->CanUseUltimate(); }};
    if (!player) co_return;
    const Ref<Hud> hud = Hud::Instance();
    if (hud) hud->ForceUseUltimateTutorial(true);
    const Ref<UltimateManager> ultimate = player->GetUltimateManager();
    for (;;) {
        if (!player || (!player->CanUseUltimate() && !player->IsUsingUltimate())) co_return;
        if (player->IsUsingUltimate()) {
            // The lesson's fast charge has to stop here, or the ultimate could be ready again by
            // the time it ends, and the loop would not finish.
            if (ultimate) ultimate->SetIncrementSpeedMultiplier(0);
            if (hud) hud->ForceUseUltimateTutorial(false);
            ShowBlockShooting(false);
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
    // Cut short before the player chose how to shoot: the battles to come fire automatically, as the lesson said.
    if (!_shootingModeChosen) InputManager::SetAutoShootEnabled(true);
    // GetScreen is used with a test because the time limit can end the lesson before the overlay
    // has been shown.
    if (const Ref<InGameScreens> screens = InGameScreens::Instance())
        if (const Ref<HudTutorial> overlay = screens->GetScreen<HudTutorial>()) overlay->ShowTutorialEndFeedback();
    // Both endings pass through here, so a lesson cut short by the time limit is recorded as
    // finished too. This comes before the delay and the loading of the menu.
    if (const auto player = PlayerServices::Current().SignedInPlayer())
        player->Tutorial().FinishTutorialStep(Constants::TutorialSteps::BattleControls, true);
    Analytics::EndTutorial();
    co_await Seconds{MenuDelaySeconds};
    App::LoadMenu();
}
