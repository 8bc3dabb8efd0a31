// How a bot finds an enemy, aims and fires.
#include "bots/BotController.h"

#include "combat/weapons/WeaponManager.h"
#include "data/items/WeaponDataItem.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"
#include "match/TeamUtils.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"
#include "player/health/Health.h"

using namespace Engine;

namespace {

/// Degrees a second for each degree that the aim is off.
constexpr float AimSensivity = 14;
/// Seconds for which a bot turns towards whoever hurt it.
constexpr float LookHitReceiveTime = 4;
constexpr int LevelLayer = 0;

} // namespace

// One enemy is looked at in each step, which keeps a bot at two rays.
void BotController::SeekTarget() {
    if (!_enabledSeekTarget) return;
    _eyeOpen = false;
    std::optional<Sighting> target;
    if (_currentTarget) {
        const std::optional<float> distance = CanSee(_currentTarget->Position());
        if (!distance) {
            _currentTarget = nullptr;
            return;
        }
        target = Sighting{_currentTarget, *distance};
    }
    const std::optional<Sighting> seen = TestNextEnemy(target);
    if (!seen) return;
    if (!_currentTarget || seen->distance < Vector3::Distance(_eye->point, _currentTarget->Position()))
        _currentTarget = seen->target;
}

std::optional<BotController::Sighting> BotController::TestNextEnemy(const std::optional<Sighting>& target) {
    const auto& enemies = MatchManager::GetPlayersByTeamList(TeamUtils::GetEnemy(_playerController->GetTeam()));
    if (enemies.empty()) return std::nullopt;
    _scanIndex %= enemies.size();

    const Ref<PlayerController> enemy = enemies[_scanIndex];
    const SceneObject& body = GetObject();
    if (_viewCone.Degrees() != _viewAngle) _viewCone = AngleLimit(_viewAngle);
    if (enemy && enemy->IsAlive() &&
        _viewCone.Admits(body.Forward(), enemy->GetObject().Position() - body.Position())) {
        // While a bot fights the enemy it is looking at, both are the same line of sight.
        if (target && target->target == enemy->BodyCenter()) return target;
        if (const auto distance = CanSee(enemy->BodyCenter()->Position()))
            return Sighting{enemy->BodyCenter(), *distance};
    }
    ++_scanIndex;
    return std::nullopt;
}

const std::optional<BotController::Eye>& BotController::EyeOfStep() {
    if (std::exchange(_eyeOpen, true)) return _eye;
    _eye.reset();
    if (const auto& weapon = _playerController->GetWeaponManager()->CurrentWeapon())
        _eye = Eye{_playerController->ShootPoint()->Position(), weapon->CurrentAttributes().fireDistance,
                   _playerController->ShootMask()};
    return _eye;
}

std::optional<float> BotController::CanSee(Vector3 target) {
    const std::optional<Eye>& eye = EyeOfStep();
    if (!eye) return std::nullopt;
    const auto hit = Physics::CastRay(eye->point, target - eye->point, eye->reach, eye->layers);
    if (!hit || hit->collider->GetObject().Layer() == LevelLayer) return std::nullopt;
    const Ref<Health> health = HealthOf(hit->object);
    return health && health->IsAlive() ? std::optional(hit->distance) : std::nullopt;
}

// A bot's lines of sight mostly meet the one enemy it fights, so the last one's health is kept at hand.
Ref<Health> BotController::HealthOf(Ref<SceneObject> seen) {
    if (seen != _seen.object) _seen = {seen, seen->GetComponent<Health>()};
    return _seen.health;
}

bool BotController::AimTarget(UserInput& input) {
    if (!_currentTarget) return false;
    _currentTargetDirection = _currentTarget->Position() - _playerController->ShootPoint()->Position();
    input.Fire = _canShoot && FireRate();
    return true;
}

bool BotController::FireRate() {
    if (_fireShootTimer < _botFireShootTime) {
        _fireShootTimer += Time::PhysicsStepLength;
        return true;
    }
    if (_fireWaitTimer < _botFireWaitTime)
        _fireWaitTimer += Time::PhysicsStepLength;
    else
        ResetFireRate();
    return false;
}

void BotController::OnDamageTaken(Vector3 direction, float, float, float) {
    _lastHitDirection = direction;
    _lookHitReceiveTimer = LookHitReceiveTime;
    _lastHitReceivedTimer = Time::Now();
}

void BotController::AimHitReceiveDirection() {
    if (!_lastHitDirection) return;
    _currentTargetDirection = GetObject().TransformDirection(*_lastHitDirection);
    _lookHitReceiveTimer -= Time::PhysicsStepLength;
    if (_lookHitReceiveTimer < 0) _lastHitDirection.reset();
}

void BotController::ApplyAimOscillation() {
    // Below a turn the remainder is the angle itself, without the library's call.
    const float angle = _oscillationAng + Time::PhysicsStepLength;
    _oscillationAng = std::fabs(angle) < 2 * Math::Pi ? angle : std::fmod(angle, 2 * Math::Pi);
    if (_currentTarget && _currentTargetDirection)
        _currentTargetDirection->x += std::cos(_oscillationAng) * _aimOscillationAmplitude;
}

void BotController::ConvertAimInput(UserInput& input) const {
    if (!_currentTargetDirection || _currentTargetDirection->IsNear(Vector3::Zero)) return;
    const Vector2 error =
        Steering::AimError(GetObject(), _playerController->ShootPoint()->Forward(), *_currentTargetDirection);
    input.AimDelta = (error * AimSensivity).ClampedTo(_aimSpeed);
}
