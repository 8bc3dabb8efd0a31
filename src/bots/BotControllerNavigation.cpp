// Where a bot walks, and when it rests.
#include "bots/BotController.h"

#include "bots/AiWaypoint.h"
#include "core/utils/SceneUtils.h"
#include "engine/scene/Time.h"
#include "match/manager/MatchManager.h"
#include "match/modes/GameModeController.h"
#include "player/controller/PlayerController.h"

using namespace Engine;

namespace {

/// Metres from which a corner counts as reached.
constexpr float WaypointChangeThreshold = 0.4f;
constexpr float MoveSensivity = 0.7f;
/// A bot is stuck after `StuckTime` seconds of steps shorter than this.
constexpr float StuckThreshold = 0.05f;
constexpr float StuckTime = 4;
/// Seconds after which it chooses again, even on its way.
constexpr float FindNewPathDelay = 10;

} // namespace

// Both lists are emptied first, so a second call does not enter a waypoint twice.
void BotController::CacheWaypoints() {
    _interestPoints.clear();
    _importantPoints.clear();
    for (const Ref<AiWaypoint> waypoint : Utils::FindTypeTagList<AiWaypoint>())
        (waypoint->IsImportant() ? _importantPoints : _interestPoints).push_back(waypoint);
}

// Picks a waypoint, then a random point inside its radius. A random pick takes an ordinary
// waypoint and leaves the repeat count alone. Otherwise the bot stays with its last waypoint while
// repeats are left, and only then draws a new one, from the important ones if it may.
void BotController::FindNewPath(bool random) {
    if (_interestPoints.empty() || !_canFollowPoints) return;
    if (random) {
        _lastInterest = Utils::Sample(_interestPoints);
    } else if (_repeatCurrentInterest > 0 && _lastInterest) {
        --_repeatCurrentInterest;
    } else {
        const bool important = CanSelectImportantPoint() && !_importantPoints.empty();
        // An important waypoint gets one repeat more than was drawn: a draw of 2 gives 3 further
        // destinations there.
        _repeatCurrentInterest = Random::Range(0, MaxRepeatPointOfInterest + 1) + (important ? 1 : 0);
        _lastInterest = Utils::Sample(important ? _importantPoints : _interestPoints);
    }
    SetDestination(_lastInterest->GetRandomPointInsideRadius());
}

bool BotController::SetDestination(std::optional<Vector3> destination) {
    // The destination is kept even if no path is found, and the timer is then left as it was.
    _currentDestination = destination;
    if (!CalculatePath()) return false;
    _nextPathDelayTimer = FindNewPathDelay;
    return true;
}

void BotController::EndPath() {
    _path.Clear();
    _currentDestination.reset();
}

bool BotController::TimeToFindNewPath() {
    _nextPathDelayTimer -= Time::PhysicsStepLength;
    if (_nextPathDelayTimer >= 0) return false;
    // Restarted before the new choice is made, so if that finds no path, the next timed try comes
    // ten seconds later.
    _nextPathDelayTimer = FindNewPathDelay;
    return true;
}

void BotController::MoveInImportantPoint() {
    _canSelectImportantPoint = true;
    // `CanSelectImportantPoint` needs both flags. This one holds only until the next rest ends,
    // when `GoFreeIn` reads the score again.
    _winning = false;
    ChooseAgainNow();
}

void BotController::MoveOutImportantPoint() {
    _canSelectImportantPoint = false;
    ChooseAgainNow();
}

void BotController::ChooseAgainNow() {
    // At zero, the next countdown goes below zero, so the choice falls due at once. Without
    // repeats left, `FindNewPath` cannot stay with the old waypoint.
    _nextPathDelayTimer = 0;
    _repeatCurrentInterest = 0;
    EndPath();
}

void BotController::MovePlayerPath(UserInput& input) {
    if (!_path.HasCornerAhead()) return;
    // `progress` is a copy, so its offset still leads to the old corner in this step, even after
    // `FindNewPath` has replaced the path below.
    const PathFollower::Progress progress = _path.Advance(GetObject().Position(), WaypointChangeThreshold);
    if (progress.turned) _currentTargetDirection = progress.offset;
    if (progress.arrived) {
        _currentDestination.reset();
        FindNewPath(false);
    }
    if (!_goIdle) input.InputDirection = Steering::MoveInput(GetObject(), progress.offset, MoveSensivity);
}

void BotController::CheckStuck() {
    const bool wantsToWalk = MatchManager::MatchRunning() && _currentDestination && _playerController->IsAlive();
    if (!wantsToWalk || Vector3::Distance(GetObject().Position(), _lastPosition) >= StuckThreshold) {
        _stuckTimer = 0;
        return;
    }
    // A resting bot stands still on purpose, so the time is not counted, but what was counted
    // before is kept.
    if (_goIdle) return;
    _stuckTimer += Time::PhysicsStepLength;
    if (_stuckTimer <= StuckTime) return;
    _stuckTimer = 0;
    if (const Ref<AiWaypoint> closest = ClosestWaypoint()) SetDestination(closest->GetRandomPointInsideRadius());
}

Ref<AiWaypoint> BotController::ClosestWaypoint() const {
    if (_interestPoints.empty()) return nullptr;
    return *std::ranges::min_element(_interestPoints, {}, [this](Ref<AiWaypoint> waypoint) {
        return Vector3::Distance(waypoint->Position(), GetObject().Position());
    });
}

Routine BotController::GoIdleIn(float seconds) {
    co_await Seconds{seconds};
    // A dead bot ends the cycle of walking and resting here. `Respawned` starts it again.
    if (!_playerController->IsAlive()) co_return;
    _goIdle = true;
    StartRoutine(GoFreeIn(RandomTimeInIdle.RandomValue()));
}

Routine BotController::GoFreeIn(float seconds) {
    co_await Seconds{seconds};
    _goIdle = false;
    if (_objective) _winning = _objective->WinningTeam() == _playerController->GetTeam();
    StartRoutine(GoIdleIn(RandomTimeFree.RandomValue()));
}
