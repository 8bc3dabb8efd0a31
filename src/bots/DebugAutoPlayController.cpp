/*
 * Builds one input per physics step and hands it to the player controller as its override. A
 * living player's step presses timed buttons, follows the path or picks a new destination, checks
 * for being stuck and then aims; aiming comes after path following because a target replaces the
 * heading set there. The enemy search runs beside this on a repeating call and only leaves a
 * target behind. Two routines that start each other switch between roaming and idling, and a death
 * suspends the step's work until the respawn handler resets the state.
 */
#include "bots/DebugAutoPlayController.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "bots/AiWaypoint.h"
#include "bots/BotDifficultyData.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Time.h"
#include "match/TeamUtils.h"
#include "match/manager/MatchManager.h"
#include "match/modes/GameModeController.h"
#include "player/controller/PlayerController.h"
#include "player/health/Health.h"
#include "player/input/InputManager.h"

using namespace Engine;

DESCRIBE(DebugAutoPlayController,
         FIELDS(_botDifficultyData, _waypointChangeThreshold, debug, _nextPathDelay, _ultimateUseTime,
                _consumableUseTime, _changeWeaponTime, _aimSpeedMultiplier, _canShoot, _canLook, _enabledSeekTarget,
                _ultimateUseTimer, _consumableUseTimer, _changeWeaponTimer),
         ADDED_BY_CODE)

namespace {

constexpr float FirstSeekAfter = 8, SeekInterval = 0.2f, SeekRange = 200;
constexpr int PrimaryWeaponPercent = 70;
constexpr int ConsumableSlots = 2;

/// Counts one step off; true, and wound up again, when the time is up.
bool RunsOut(float& timer, float period) {
    timer -= Time::PhysicsStepLength;
    if (timer > 0) return false;
    // The overshoot is dropped: a timer at 0.01 that loses a step of 0.02 restarts at the full
    // period.
    timer = period;
    return true;
}

} // namespace

void DebugAutoPlayController::OnCreated() {
    _playerController = GetComponent<PlayerController>();
    // The timers start full, so the first press comes after a whole period and not on the first
    // step.
    _ultimateUseTimer = _ultimateUseTime;
    _consumableUseTimer = _consumableUseTime;
    _changeWeaponTimer = _changeWeaponTime;
}

void DebugAutoPlayController::OnStarted() {
    _playerController->SetDamageMultiplier(1);
    _playerController->OnDied.Add(this, &DebugAutoPlayController::OnDied);
    _playerController->OnRespawn.Add(this, &DebugAutoPlayController::Respawned);
    _objective = MatchManager::Instance()->GetObjective();
    UpdateWaypoints();
    CallRepeating(FirstSeekAfter, SeekInterval, &DebugAutoPlayController::SeekTarget);
    MatchManager::Instance()->MatchStateChanged.Add(this, &DebugAutoPlayController::MatchStateChanged);
}

void DebugAutoPlayController::OnDestroyed() {
    // The match manager may already be gone at teardown, so its handler is removed only while it
    // is valid.
    if (MatchManager::IsValid())
        MatchManager::Instance()->MatchStateChanged.Remove(this, &DebugAutoPlayController::MatchStateChanged);
    if (!_playerController) return;
    _playerController->OnDied.Remove(this, &DebugAutoPlayController::OnDied);
    _playerController->OnRespawn.Remove(this, &DebugAutoPlayController::Respawned);
    _playerController->SetOverrideInput(std::nullopt);
}

void DebugAutoPlayController::UpdateWaypoints() {
    // Both lists are emptied first, so a repeated call rebuilds them without duplicates.
    _interestPoints.clear();
    _importantPoints.clear();
    for (const Ref<AiWaypoint> waypoint : Scenes::FindComponents<AiWaypoint>())
        (waypoint->IsImportant() ? _importantPoints : _interestPoints).push_back(waypoint);
}

void DebugAutoPlayController::MatchStateChanged(MatchState state, MatchState) {
    // The start of play gets the same reset as a respawn, which also starts the idle cycle;
    // OnStarted does not start it.
    if (state == MatchState::Running) Respawned();
}

void DebugAutoPlayController::Respawned() {
    _currentTarget = nullptr;
    _dead = false;
    _useSkills = true;
    _skillStartCooldown = _botDifficultyData->SkillStartCooldown().RandomValue();
    _ultimateUseTimer = _ultimateUseTime;
    _consumableUseTimer = _consumableUseTime;
    if (!_interestPoints.empty()) {
        _lastInterest = Utils::Sample(_interestPoints);
        _repeatCurrentInterest = Random::Range(0, _botDifficultyData->MaxRepeatPointOfInterest() + 1);
        SetDestination(_lastInterest->GetRandomPointInsideRadius());
    }
    StartRoutine(GoIdleIn(_botDifficultyData->RandomTimeFree().RandomValue()));
}

Routine DebugAutoPlayController::GoIdleIn(float seconds) {
    co_await Seconds{seconds};
    // Death ends the cycle here, and Respawned starts a new one.
    if (!_playerController->IsAlive()) co_return;
    _goIdle = true;
    StartRoutine(GoFreeIn(_botDifficultyData->RandomTimeInIdle().RandomValue()));
}

Routine DebugAutoPlayController::GoFreeIn(float seconds) {
    co_await Seconds{seconds};
    _goIdle = false;
    // The score is sampled only when an idle spell ends, so ChooseDestination works with the
    // standing of that moment. Without an objective the old value stays.
    if (_objective) _winning = _objective->WinningTeam() == _playerController->GetTeam();
    StartRoutine(GoIdleIn(_botDifficultyData->RandomTimeFree().RandomValue()));
}

bool DebugAutoPlayController::SetDestination(std::optional<Vector3> destination) {
    // For a bot the stored destination is left alone, and the path is recalculated to whatever is
    // stored.
    if (!_playerController->IsBot()) _currentDestination = destination;
    return CalculatePath();
}

void DebugAutoPlayController::SeekTarget() {
    const auto enemies = MatchManager::GetPlayersByTeam(TeamUtils::GetEnemy(_playerController->GetTeam()));
    if (!_enabledSeekTarget || enemies.empty()) return;
    // Wraps the index round, also when the list has shrunk: index 4 with two enemies left becomes
    // 0. The check for an empty list above keeps this from dividing by zero.
    _currentSeek %= enemies.size();
    if (_currentSeek == 0) _currentTarget = nullptr;
    const Ref<PlayerController> enemy = enemies[_currentSeek++];
    if (!enemy) return;

    const Vector3 eye = _playerController->ShootPoint()->Position();
    const auto hit =
        Physics::CastRay(eye, enemy->BodyCenter()->Position() - eye, SeekRange, _playerController->ShootMask());
    if (!hit || !hit->object->GetComponent<Health>()) return;
    // The nearer one wins: a hit at 12 replaces a target 20 away, while a hit at 25 leaves it.
    if (!_currentTarget || hit->distance < Vector3::Distance(eye, _currentTarget->Position()))
        _currentTarget = enemy->BodyCenter();
}

void DebugAutoPlayController::OnPhysicsStep() {
    UserInput input;
    if (!_dead) {
        PressButtons();
        input.SelectedWeapon = _selectedWeapon;
        if (_path.HasCornerAhead())
            FollowPath(input);
        else
            ChooseDestination();
        // Must run before _lastPosition is updated below; otherwise the distance moved would be
        // zero and every walk would look stuck.
        GiveUpWhenStuck();
        Aim(input);
        if (_useSkills && MatchManager::MatchRunning()) _skillStartCooldown -= Time::PhysicsStepLength;
        input.Tick = tick++;
        _lastPosition = GetObject().Position();
    }
    // Also sent while dead: the input is then a default one, which replaces the last one from when
    // the player was alive.
    _playerController->SetOverrideInput(input);
}

void DebugAutoPlayController::PressButtons() {
    const Ref<InputManager> buttons = InputManager::Instance();
    // RunsOut stands first in the condition so that the timer keeps running even when there is no
    // input manager.
    if (RunsOut(_ultimateUseTimer, _ultimateUseTime) && buttons) buttons->UltimatePressed();
    if (RunsOut(_consumableUseTimer, _consumableUseTime) && buttons)
        buttons->ConsumablePressed(Random::Range(0, ConsumableSlots));
    if (RunsOut(_changeWeaponTimer, _changeWeaponTime))
        _selectedWeapon = Random::Range(0, 100) < PrimaryWeaponPercent ? 0 : 1;
}

void DebugAutoPlayController::FollowPath(UserInput& input) {
    const PathFollower::Progress progress = _path.Advance(GetObject().Position(), _waypointChangeThreshold);
    if (progress.turned) _currentTargetDirection = progress.offset;
    if (progress.arrived) _currentDestination.reset();
    // Idling withholds only the movement; progress along the path is still measured above.
    if (!_goIdle)
        input.InputDirection = Steering::MoveInput(GetObject(), progress.offset, _botDifficultyData->MoveSensivity());
}

void DebugAutoPlayController::ChooseDestination() {
    // With this check, Sample below never gets an empty list, as the important points are chosen
    // only when there are some.
    if (_interestPoints.empty()) return;
    if (_repeatCurrentInterest > 0 && _lastInterest) {
        if (!Math::Approximately(_nextPathDelay, 0) && !RunsOut(_nextPathDelayTimer, _nextPathDelay)) return;
        --_repeatCurrentInterest;
    } else {
        const bool important = !_winning && !_importantPoints.empty();
        // The count is of further visits after the one set below. A roll of 3 gives three more
        // points in an ordinary waypoint and six in an important one.
        _repeatCurrentInterest =
            Random::Range(0, _botDifficultyData->MaxRepeatPointOfInterest() + 1) * (important ? 2 : 1);
        _lastInterest = Utils::Sample(important ? _importantPoints : _interestPoints);
    }
    SetDestination(_lastInterest->GetRandomPointInsideRadius());
}

// A long run that nobody watches must not end against a wall, so a path that leads nowhere is dropped.
void DebugAutoPlayController::GiveUpWhenStuck() {
    const bool stuck = MatchManager::MatchRunning() && _currentDestination && !_goIdle &&
                       Vector3::Distance(GetObject().Position(), _lastPosition) < _botDifficultyData->StuckThreshold();
    // One step with enough movement, or one spent idle, sets the count back to zero, so only an
    // unbroken standstill reaches the limit. Dropping the destination also clears the path, and
    // the next step chooses anew.
    _recalculateTimer = stuck ? _recalculateTimer + Time::PhysicsStepLength : 0;
    if (_recalculateTimer > _botDifficultyData->StuckTimer()) SetDestination(std::nullopt);
}

void DebugAutoPlayController::Aim(UserInput& input) {
    const Ref<SceneObject> eye = _playerController->ShootPoint();
    if ((_canShoot || _canLook) && _currentTarget) {
        // Overrides the heading from the path. When the target is lost, the last direction stays
        // until the next corner is turned.
        _currentTargetDirection = _currentTarget->Position() - eye->Position();
        input.Fire = _canShoot;
    }
    // A zero direction has no angle: the elevation would divide by its zero length.
    if (!_currentTargetDirection || _currentTargetDirection->IsNear(Vector3::Zero)) return;

    const Vector2 error = Steering::AimError(GetObject(), eye->Forward(), *_currentTargetDirection);
    input.AimDelta =
        (error * _botDifficultyData->AimSensivity()).ClampedTo(_botDifficultyData->AimSpeed() * _aimSpeedMultiplier);
    if (debug)
        Log::Info("target {} input: {}", GetObject().InverseTransformDirection(*_currentTargetDirection).ToString(),
                  error.ToString());
}
