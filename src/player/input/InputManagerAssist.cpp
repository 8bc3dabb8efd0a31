#include "base/Log.h"
#include "combat/weapons/WeaponManager.h"
#include "data/items/WeaponInfo.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"
#include "player/controller/PlayerController.h"
#include "player/health/Damageable.h"
#include "player/health/Health.h"
#include "player/input/InputManager.h"

using namespace Engine;

namespace {

constexpr float Step = Time::PhysicsStepLength;
constexpr float AutoShootRayLength = 150;
/// Sight reaches a little beyond the weapon.
constexpr float SightMargin = 1.1f;
/// A shot's charge drains at this share of the speed at which it builds up.
constexpr float ChargeDecay = 1.0f / 3;
/// The angle off the target at which the aim assist pulls with its whole intensity.
constexpr float FullPullAngle = 60;

/// In halves of a box's size: its centre, and the middles of the edges that run along x and along y.
constexpr Vector3 AimPoints[] = {{0, 0, 0},   {0, -1, -1}, {0, 1, -1}, {0, -1, 1}, {0, 1, 1},
                                 {-1, 0, -1}, {1, 0, -1},  {-1, 0, 1}, {1, 0, 1}};

std::optional<RayHit> CastAhead(const SceneObject& from, float length, LayerMask layers) {
    return Physics::CastRay(from.Position(), from.Forward(), length, layers);
}

} // namespace

// ---- Automatic fire and melee ----

void InputManager::UpdateAutoShoot() {
    _delayFinished = _autoShootInput = _autoKnockInput = false;
    if (_player->GetWeaponManager()->Reloading()) {
        _updateShootDelay = false;
        _shootDelayTimer = 0;
        return;
    }
    _weaponDistance = CurrentWeapon()->fireDistance;

    Ref<Damageable> damageable;
    const auto hit = FindAutoShootTarget(damageable);
    const bool charging = hit && EngageTarget(*hit, *damageable);
    if (ShotDelay() <= 0) return;
    if (!_autoShootSet)
        ChargeByHand();
    else if (!charging)
        _shootDelayTimer = std::max(_shootDelayTimer - Step * ChargeDecay, 0.0f);
}

/// An enemy under the crosshair, or near enough to it and in sight. The hit may be on the wall behind it.
std::optional<RayHit> InputManager::FindAutoShootTarget(Ref<Damageable>& damageable) const {
    const LayerMask solid = _player->ShootMask() | _defaulLayerMask;
    const auto first = CastAhead(*_shootPoint, AutoShootRayLength, solid | _autoShootMask);
    damageable = first ? first->object->GetComponent<Damageable>() : nullptr;
    if (!damageable) return std::nullopt;
    if (_player->ShootMask().Contains(first->collider->Layer())) return first;

    const auto behind = CastAhead(*_shootPoint, AutoShootRayLength, solid);
    if (!behind || (_defaulLayerMask.Contains(behind->collider->Layer()) && !CanSee(*damageable))) return std::nullopt;
    return behind;
}

bool InputManager::CanSee(const Damageable& damageable) const {
    if (damageable.Colliders().empty()) Log::Error("No Colliders added to Damageable: {}", damageable.Name());
    return std::ranges::any_of(damageable.Colliders(), [this](Ref<Collider> collider) { return CanSee(*collider); });
}

bool InputManager::CanSee(const Collider& collider) const {
    const Bounds box = collider.WorldBounds();
    const Vector3 eye = _shootPoint->Position();
    return std::ranges::any_of(AimPoints, [&](Vector3 point) {
        const auto hit = Physics::CastRay(eye, box.center + box.extents * point - eye, _weaponDistance * SightMargin,
                                          _player->ShootMask());
        return hit && hit->collider == &collider;
    });
}

bool InputManager::EngageTarget(const RayHit& hit, Damageable& damageable) {
    const Ref<Health> health = damageable.GetComponent<Health>();
    if (!health) return false;
    health->ShowEnemyBar();
    const float distance = Vector3::Distance(_shootPoint->Position(), damageable.GetObject().Position());
    if (!health->IsAlive() || distance > _weaponDistance) return false;
    if (hit.distance < _player->KnockDistance()) {
        _autoKnockInput = _autoKnockEnabled;
        return false;
    }

    const bool charges = ShotDelay() > 0 && _autoShootSet;
    if (charges) {
        _shootDelayTimer += Step;
        _updateShootDelay = true;
        _delayFinished = _shootDelayTimer >= ShotDelay();
    }
    _autoShootInput = _autoShootEnabled && (ShotDelay() <= 0 || _delayFinished);
    // Online, the server's report of the shot restarts the charge.
    if (_autoShootInput && _player->IsSinglePlayer()) _shootDelayTimer = 0;
    return charges;
}

void InputManager::ChargeByHand() {
    if (!ShootHeld()) {
        _shootDelayTimer = 0;
        return;
    }
    _shootDelayTimer += Step;
    _updateShootDelay = true;
    _delayFinished = _shootDelayTimer >= ShotDelay();
    if (_delayFinished) _shootDelayTimer = 0;
}

// ---- Aim assist ----

void InputManager::UpdateAimAssist() {
    _snapInput = {};
    if (!_aimEnabled || !TargetAtRange.HasHandlers()) return;
    TargetAtRange.Raise(true);

    const auto candidate = FindSnapCandidate();
    if (candidate)
        TrySnapTo(*candidate);
    else
        _snapTarget = nullptr;
    if (_snapTarget) _snapInput = SnapCorrection(candidate->point);
}

/// The present target for as long as the crosshair is in its volume; else the nearest volume.
std::optional<RayHit> InputManager::FindSnapCandidate() {
    const std::vector<RayHit> hits =
        Physics::CastRayThrough(_shootPoint->Position(), _shootPoint->Forward(), _maxAutoAimDistance, _autoAimMask);
    for (const RayHit& hit : hits)
        if (_snapTarget == &hit.collider->GetObject()) return hit;
    if (!hits.empty() && hits.front().collider->Tag() == "Snap") return hits.front();
    return std::nullopt;
}

/// A target is taken only with the crosshair right on an enemy.
void InputManager::TrySnapTo(const RayHit& candidate) {
    const auto aimedAt = CastAhead(*_shootPoint, _maxAutoAimDistance, _player->ShootMask());
    if (!aimedAt || _defaulLayerMask.Contains(aimedAt->collider->Layer())) return;
    const float range = _player->IsUsingUltimate() ? _ultimateDistance : _weaponDistance;
    if (candidate.distance <= range)
        _snapTarget = candidate.collider->GetObject();
    else
        TargetAtRange.Raise(false);
}

/// It pulls towards the target's axis, at the height that the player aims at.
Vector2 InputManager::SnapCorrection(Vector3 candidatePoint) const {
    const Vector3 eye = _shootPoint->Position();
    const Vector3 target = _snapTarget->Position();
    const float height = (eye + (candidatePoint - eye).Normalized() * Vector3::Distance(eye, target)).y;
    const Vector3 toAimPoint = target.WithY(height) - eye;
    if (_scoped || Physics::CastRay(eye, toAimPoint, toAimPoint.Length(), _defaulLayerMask)) return {};

    const Vector3 forward = _shootPoint->Forward();
    const float pull = std::sqrt(Vector3::Angle(toAimPoint, forward) / FullPullAngle) * _autoAimIntensity;
    const Vector3 offset = _shootPoint->InverseTransformDirection(toAimPoint.Normalized() - forward);
    return Vector2{offset.x, -offset.y} * pull;
}
