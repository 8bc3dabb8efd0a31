/*
 * Runs a turret whose decisions are made in Act: it waits out the unfolding, then either seeks a
 * target or follows and shoots the one it has. Aiming, sight and shots all work from
 * _rotationAxis, and both sight and shots use CastFromHead, so they agree on what blocks them.
 * Clients receive the head's angles through the sync state and blend toward them in OnFrame, while
 * shots reach them as calls that play the effects.
 */
#include "combat/consumables/SentryGunController.h"

#include "app/App.h"
#include "base/Fields.h"
#include "combat/weapons/WeaponFittings.h"
#include "core/AnimatorHashes.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Rendering.h"
#include "engine/scene/Time.h"
#include "match/TeamUtils.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"
#include "player/health/Damageable.h"
#include "player/input/HelpersControl.h"
#include "presentation/audio/ConsumablePropAudio.h"

#include <algorithm>

using namespace Engine;

DESCRIBE(SentryGunPropAnimationEvents, METHODS(PropEv))
DESCRIBE(SentryGunController,
         FIELDS(_fireRate, _range, _maxRotationSpeed, _viewAngle, _shootAngleThreshold, _interpolationSpeed,
                _rotationAxis, _laser, _laserAlly, _laserEnemy, _hitEffect, _shootFirePlane, _highMuzzle, _baseAnimator,
                _shootAniamator, _buildingUpClip, baseAnimationEvents, audioPlayer))

namespace {
constexpr float Step = Time::PhysicsStepLength;
constexpr LayerMask Level = LayerMask::Of({0});
constexpr float HeadShotFactor = 2;
constexpr float LaserSeconds = 0.5f;
constexpr float HitEffectSeconds = 0.5f;
} // namespace

void SentryGunPropAnimationEvents::PropEv(const std::string& animationName) {
    // The event name need only contain the word, and nothing happens until SetupVisual has
    // supplied the action.
    if (unfold && animationName.find("Unfold") != std::string::npos) unfold();
}

void SentryGunController::Act() {
    if (!_canShoot) BuildUp();
    // Tested again because BuildUp may just have finished, in which case the gun starts seeking in
    // this same step.
    if (!_canShoot) return;
    if (_target)
        FollowAndShoot();
    else
        SeekTarget();
    // Counts down while seeking too, so a gun that has been idle can fire as soon as it is aimed.
    _shootTimer -= Step;
    DeployedConsumable::Act();
}

void SentryGunController::BuildUp() {
    _delayShotTimer += Step;
    if (_delayShotTimer < _buildingUpClip->Length()) return;
    _canShoot = true;
    CallClients<&SentryGunController::RpcDisableBaseAnimator>();
    RpcDisableBaseAnimator();
}

void SentryGunController::RpcDisableBaseAnimator() {
    _baseAnimator->SetEnabled(false);
}

Vector3 SentryGunController::WayTo(const PlayerController& enemy) const {
    // Not normalised: SeekTarget uses its length as the distance to the enemy.
    return enemy.GetComponent<HelpersControl>()->AimSnapPoint() - _rotationAxis->Position();
}

std::optional<RayHit> SentryGunController::CastFromHead(Vector3 direction) const {
    // The level is in the mask so that walls stop the ray.
    return Physics::CastRay(_rotationAxis->Position(), direction, _range, EnemyMask() | Level);
}

bool SentryGunController::HasLineOfFire(Vector3 direction) const {
    const auto hit = CastFromHead(direction);
    // The thing hit need not be the chosen target; another enemy in the way counts as well.
    return hit && hit->collider->GetComponentInParents<Damageable>();
}

void SentryGunController::TurnToward(Vector3 direction) const {
    const Quaternion wanted = Quaternion::LookRotation(direction);
    // At 40 degrees a second and a step of 0.02 seconds the head turns at most 0.8 degrees a step.
    _rotationAxis->SetRotation(Quaternion::RotateTowards(_rotationAxis->Rotation(), wanted, _maxRotationSpeed * Step));
}

void SentryGunController::SeekTarget() {
    // Below any distance, so that the first enemy in range can qualify.
    float farthest = -1;
    for (const Ref<PlayerController> enemy : MatchManager::GetPlayersByTeamList(TeamUtils::GetEnemy(GetTeam()))) {
        if (!enemy) continue;
        const Vector3 way = WayTo(*enemy);
        const float distance = way.Length();
        // Of enemies at 10, 20 and 35 metres with a range of 30, the one at 20 wins if it can be
        // seen. Distance is tested before the ray, which spares casts for those who could not win.
        if (distance <= farthest || distance >= _range) continue;
        if (Vector3::Angle(_rotationAxis->Forward(), way) >= _viewAngle || !HasLineOfFire(way)) continue;
        _target = enemy;
        farthest = distance;
    }
    // With nobody in sight the head swings back to the way the base faces.
    if (!_target) TurnToward(GetObject().Forward());
}

void SentryGunController::FollowAndShoot() {
    const Vector3 way = WayTo(*_target);
    // The target is dropped, but the direction is already known, so this step still turns and may
    // fire; the next one seeks anew.
    if (!HasLineOfFire(way)) _target = nullptr;
    // The comparison is strict, so the threshold must be above 0 for the gun to fire.
    if (Vector3::Angle(way, _rotationAxis->Forward()) < _shootAngleThreshold) PerformShoot();
    TurnToward(way);
}

void SentryGunController::PerformShoot() {
    if (_shootTimer > 0) return;
    // Set before the cast, so a shot that meets nothing also costs the full wait. A rate of 2
    // gives 0.5 seconds; the rate must not be 0.
    _shootTimer = 1 / _fireRate;
    // The shot follows the head's heading rather than the line to the target, so it may strike
    // something else within the threshold.
    const auto hit = CastFromHead(_rotationAxis->Forward());
    if (!hit) return;
    if (const auto victim = hit->collider->GetComponentInParents<Damageable>())
        Hurt(*victim, hit->collider->Tag() == "Head");
    if (IsShown()) RpcFiredWeapon(hit->point);
    CallClients<&SentryGunController::RpcFiredWeapon>(hit->point);
}

void SentryGunController::Hurt(Damageable& victim, bool onHead) const {
    // Damage of 12.5 deals 12 to the body and 25 to the head, giving ramps of -0.04 and 1.
    const float dealt = std::trunc(_damage * (onHead ? HeadShotFactor : 1));
    // From 0 for the body to 1 for the head; rounding the damage down can take it below 0.
    const float ramp = (dealt - _damage) / (_damage * HeadShotFactor - _damage);
    victim.TakeDamage(dealt, Identity(), Vector3::Zero);
    // The ramp also scales the ultimate charge: body hits earn none, and the clamp keeps a
    // negative ramp from taking charge away.
    ReportHit(dealt, ramp, MarkerPosition(victim), std::max(ramp, 0.0f) * _ultOffset);
}

void SentryGunController::SetupVisual() {
    DeployedConsumable::SetupVisual();
    _laser->SetMaterial(IsOnLocalTeam() ? _laserAlly : _laserEnemy);
    baseAnimationEvents->unfold = ActionOf(audioPlayer.Get(), &SentryGunPropAudioPlayer::Unfold);
    // The laser's length is measured twice a second rather than every frame, which saves ray
    // casts.
    CallRepeating(0, LaserSeconds, &SentryGunController::UpdateLaser);
}

void SentryGunController::UpdateLaser() {
    const SceneObject& laser = _laser->GetObject();
    const auto hit = Physics::CastRay(laser.Position(), laser.Forward(), _range, EnemyMask() | Level);
    _laser->SetPoints({Vector3::Zero, Vector3::Forward * (hit ? hit->distance : _range)});
}

void SentryGunController::OnFrame() {
    if (!IsClient()) return;
    // A share of the remaining turn, not a fixed speed: at a speed of 10 and a frame of 0.016
    // seconds it covers 16 percent, so the head slows as it arrives.
    const float share = Time::Delta() * _interpolationSpeed;
    _rotationAxis->SetLocalRotation(Quaternion::Lerp(_rotationAxis->LocalRotation(), _targetRotation, share));
}

void SentryGunController::RpcFiredWeapon(Vector3 hitPoint) {
    StartRoutine(ShootFX());
    Destroy(Instantiate(_hitEffect, hitPoint, Quaternion::Identity), HitEffectSeconds);
    audioPlayer->Shoot();
}

Routine SentryGunController::ShootFX() {
    _shootAniamator->SetTrigger(Constants::AnimatorHashes::fire);
    if (Rendering::QualityLevel() == App::HighestQualityIndex()) {
        _highMuzzle->Play();
        co_return;
    }
    ShowFlashSprite(*_shootFirePlane);
    // Keeps the flash plane up for the current frame, then hides it.
    co_await EndOfFrame{};
    _shootFirePlane->SetActive(false);
}

void SentryGunController::WriteSyncState(NetworkWriter& writer, bool initial) {
    DeployedConsumable::WriteSyncState(writer, initial);
    // Only pitch and yaw travel; ReadSyncState rebuilds the rotation with a roll of 0.
    writer.Write(_rotationAxis->LocalEulerAngles().Xy());
}

void SentryGunController::ReadSyncState(NetworkReader& reader, bool initial) {
    DeployedConsumable::ReadSyncState(reader, initial);
    Vector2 aim;
    reader.Read(aim);
    // Stored as a goal instead of applied, so that the head does not jump between states.
    _targetRotation = Quaternion::Euler(aim.x, aim.y, 0);
}
