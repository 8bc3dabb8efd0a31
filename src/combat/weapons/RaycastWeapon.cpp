/*
 * Fires bullets as instant rays and runs the reload, all from `UpdateShooting` once per physics
 * step. A shot spends a round, rewinds the enemies, traces its bullets into one `Shot` record, and
 * then reports that record: the server tells the clients, while other copies show it directly.
 * Damage and credit are given only with authority. A reload either replaces the whole clip or adds
 * rounds one at a time, and the copy with authority decides when it is complete.
 */
#include "combat/weapons/RaycastWeapon.h"

#include "app/App.h"
#include "base/Fields.h"
#include "combat/weapons/LocalWeapon.h"
#include "combat/weapons/WeaponManager.h"
#include "data/GameData.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/Loadout.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"
#include "match/MatchEvents.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"
#include "player/health/Damageable.h"
#include "player/input/HapticPlugin.h"
#include "presentation/effects/FXManager.h"

using namespace Engine;

DESCRIBE(RaycastWeapon)

namespace {
constexpr float RunningSpeed = 3;
constexpr float WalkingSpeed = 2.8f;
constexpr float SpreadChangeRate = 5;
constexpr float EarliestCancelSeconds = 0.2f;
/// How much more ultimate charge the strongest hit earns than the weakest.
constexpr float ChargeBonus = 0.1f;
constexpr int NobodyHit = -1;
/// Seconds: the most that the server ends a reload early for a player's round trip. A longer lead would let a player
/// whose link is slow, or who holds back their acknowledgements, skip reloads.
constexpr float MostReloadLead = 0.3f;
} // namespace

// At 5 units per second and a frame of 0.02 seconds, a value of 0 moves a tenth of the way toward
// `whenMoving`: to 0.4 if that is 4. The band between the two speeds keeps the value from
// flickering when the speed hovers around one limit.
float RaycastWeapon::FollowMovement(float value, float whenMoving, float speed) {
    if (speed >= WalkingSpeed && speed <= RunningSpeed) return value;
    return Math::Lerp(value, speed > RunningSpeed ? whenMoving : 0, Time::Delta() * SpreadChangeRate);
}

void RaycastWeapon::OnCreated() {
    _lastTimeShot = Time::RealNow();
}

void RaycastWeapon::UpdateShooting(const UserInput& input) {
    _fireRateTimer -= Time::PhysicsStepLength;
    _movingSpreadFactor =
        FollowMovement(_movingSpreadFactor, _weaponItem->Data()->MovingSpreadFactor(), _player->Velocity().Length());
    // Emptying the clip already sets `_reloading`. This catches a clip that is empty without a
    // reload, as after one was cancelled before its first round went in.
    if (HasAuthority() && !_reloading && CurrentAmmo() == 0) ManualReload();
    if (!_reloading && IsTriggerPulled(input) && HasShotDelayPassed()) Shoot(input);
    // `_reloading` is read afresh here: a shot that emptied the clip begins its reload within the
    // same step.
    if (_reloading) AdvanceReload();
}

// This limit runs on real time, beside the fire rate timer that counts physics steps. `OnCreated`
// stamps the clock, so the delay holds for the first shot too.
bool RaycastWeapon::HasShotDelayPassed() const {
    const float delay = _currentAttriutes.shotDelay;
    return delay <= 0 || isSinglePlayer || Time::RealNow() - _lastTimeShot > delay;
}

void RaycastWeapon::Shoot(const UserInput& input) {
    _lastTimeShot = Time::RealNow();
    // The round is spent before the report, which recognises the last shot by the empty clip.
    SpendRound();
    // The rewind lasts until this method returns, so all bullets of the shot meet the enemies in
    // the same rewound places.
    const EnemyRewind rewind(*this);

    const float spread = (_player->IsScoped() ? 0 : _currentAttriutes.spreadVariance) + _movingSpreadFactor;
    // The spread is the full angle of the cone in degrees, hence the half. A spread of 10 gives
    // about 0.087, so a bullet strays at most some 8.7 units at a distance of 100. A scope removes
    // the weapon's own spread but not the part from movement.
    const float greatestOffset = std::tan(spread * Math::DegreesToRadians / 2);
    SynchronizedRandom predicted = input.Random();
    if (isServer && !_serverSpread) _serverSpread.emplace();
    SynchronizedRandom& random = isServer ? *_serverSpread : predicted;
    Shot shot;
    for (int bullet = 0; bullet < _currentAttriutes.bulletsPerShot; ++bullet) {
        const Vector3 aim = Vector3::From(random.InsideUnitCircle() * greatestOffset, 1);
        TraceBullet(_shootOrigin->TransformDirection(aim), bullet == 0, shot);
    }
    Report(shot);
    if (shot.target && HasAuthority()) CreditHit(shot);
}

void RaycastWeapon::TraceBullet(Vector3 direction, bool isFirst, Shot& shot) const {
    const auto hit = Physics::CastRay(_shootOrigin->Position(), direction, _currentAttriutes.fireDistance, ShootMask());
    if (!hit || hit->distance >= _currentAttriutes.fireDistance) return;
    const Ref<Damageable> target = hit->collider->GetComponentInParents<Damageable>();
    // The first bullet supplies an impact point even if it only meets a wall. A later bullet
    // replaces it only by hitting a target, so the point credited in `CreditHit` is set whenever
    // there is a target.
    if (isFirst || target) {
        shot.point = hit->point;
        shot.normal = hit->normal;
    }
    if (!target) {
        shot.surface = FXManager::MaterialOfTag(hit->object->Tag());
        return;
    }
    shot.target = target;
    const bool onHead = hit->collider->Tag() == "Head";
    shot.headShot |= onHead;
    // Without authority the record is complete here: the target and the head shot are enough to
    // choose the effects.
    if (!HasAuthority()) return;

    // The weapon's damage is that of the whole shot. With 80 at this distance, a head multiplier
    // of 2 and 8 bullets, each bullet to the head deals 20 before `DamageFactor`.
    const float damage =
        DamageAt(_currentAttriutes, hit->distance) * (onHead ? _currentAttriutes.headShotMultiplier : 1);
    const float amount = damage / static_cast<float>(_currentAttriutes.bulletsPerShot) * DamageFactor();
    target->TakeDamage(amount, _player->Identity(), Vector3::Zero, shot.headShot);
    shot.totalDamage += amount;
}

float RaycastWeapon::DamageFactor() const {
    // The synergy bonus applies to the primary weapon alone; an increase of 0.1 multiplies its
    // damage by 1.1.
    const bool hasSynergy = _weaponItem == _player->PrimaryWeapon() && _player->GetLoadout()->HasSynergy();
    const float synergy = hasSynergy ? App::GetGameData().Info().global.synergyDamageIncrease : 0;
    return _player->DamageMultiplier() * (1 + synergy);
}

void RaycastWeapon::Report(const Shot& shot) const {
    const bool reload = CurrentAmmo() == 0;
    // If no bullet left a point, the tracer runs straight ahead to full range, without spread.
    const Vector3 end =
        shot.point.value_or(_shootOrigin->Position() + _shootOrigin->Forward() * _currentAttriutes.fireDistance);
    FXHitMaterial material = shot.point ? shot.surface : FXHitMaterial::Untagged;
    if (shot.target) material = shot.headShot ? shot.target->HeadshotFxHifMaterial() : shot.target->FxHifMaterial();

    if (isServer) {
        const int id = shot.target ? static_cast<int>(shot.target->GetComponent<NetworkIdentity>()->Id()) : NobodyHit;
        _player->CallClients<&PlayerController::RpcFiredWeapon>(end, shot.normal, reload, shot.point.has_value(), id,
                                                                material);
    } else {
        _weaponManager->ShootFeedback(reload, end);
        if (shot.point) ShowImpact(shot, material);
    }
}

void RaycastWeapon::ShowImpact(const Shot& shot, FXHitMaterial material) const {
    if (shot.target && isLocalPlayer) HapticPlugin::TriggerFeedback(HapticPlugin::HapticFeedbackKind::Short);
    if (shot.target && isSinglePlayer) {
        const Ref<PlayerController> victim = shot.target->GetComponent<PlayerController>();
        // Offline, a target that is not a player gets no impact effect from here.
        if (!victim) return;
        if (!victim->IsBot()) material = FXHitMaterial::HitLocalPlayer;
    }
    _weaponManager->HitEffect(*shot.point, shot.normal, material);
}

void RaycastWeapon::CreditHit(const Shot& shot) const {
    const float damageRamp = DamageRamp(_currentAttriutes, shot.totalDamage);
    _player->ServerHitEnemy(shot.totalDamage, damageRamp, *shot.point);
    // Dividing by the fire rate evens out fast and slow weapons: the strongest hit earns 0.55 at a
    // rate of 2, but 0.11 at a rate of 10.
    _player->OffsetUltimate(_weaponItem->Category(), (damageRamp * ChargeBonus + 1) / _currentAttriutes.fireRate);
}

void RaycastWeapon::ManualReload() {
    if (_reloading) return;
    // Copies that are neither the server's nor the local human's skip the comparison with a full
    // clip, and start the reload whatever their own count says.
    const bool knowsItsAmmo = isServer || _player->IsLocalHuman();
    if (knowsItsAmmo && CurrentAmmo() == _currentAttriutes.clipSize) return;
    if (_player->IsLocalHuman()) Analytics::ReloadWeapon(*_weaponItem, CurrentAmmo());

    if (_weaponItem->Data()->PerBulletReload()) {
        ResumeReloadByTheRound();
    } else {
        // Rounds left in the clip are given up. Since this precedes `PlayReload`, the animation is
        // asked for a full clip.
        SetCurrentAmmo(0);
        _reloadTimer = 0;
    }
    _reloading = true;
    if (_weaponModel) _weaponModel->PlayReload(_currentAttriutes.clipSize - CurrentAmmo());
}

// The timer starts as far in as the rounds that are in the clip would have taken.
void RaycastWeapon::ResumeReloadByTheRound() {
    const WeaponData& data = *_weaponItem->Data();
    // A reload of 4 seconds over an animation of 5 gives 0.8. With 2 rounds in the clip and 0.5
    // seconds of animation per round, the timer then starts at 0.8 seconds.
    _ratioAnim = _currentAttriutes.reloadTime / data.ReloadAnimationLength(_currentAttriutes.clipSize);
    _startReloadClip = CurrentAmmo();
    _startReloadTimer = _reloadTimer = data.AnimationReloadTime() * static_cast<float>(CurrentAmmo()) * _ratioAnim;
}

void RaycastWeapon::AdvanceReload() {
    _reloadTimer += Time::PhysicsStepLength;
    const bool takesRounds = _weaponItem->Data()->PerBulletReload() && CurrentAmmo() < _currentAttriutes.clipSize;
    // The index counts from 1 for the first round of this reload, and one step loads at most one
    // round.
    if (takesRounds && _reloadTimer >= GetTimeForBullet(CurrentAmmo() - _startReloadClip + 1))
        SetCurrentAmmo(CurrentAmmo() + 1);
    if (!HasAuthority()) return;

    // The server ends it early, so that the news arrives on time.
    const float roundTrip = static_cast<float>(_player->Latency()) / 1000;
    // Latency is in milliseconds: 120 ends the reload 0.12 seconds early, while 500 is held to
    // 0.3. Bots and offline matches have no lead.
    const float lead = isSinglePlayer || isBot ? 0 : std::min(roundTrip, MostReloadLead);
    if (_reloadTimer >= _currentAttriutes.reloadTime - lead) FinishReloadEverywhere();
}

// Rounds are spread evenly between the opening and closing parts of the animation. With a clip of
// 6 begun at 2, and loading from 1 to 5 seconds, the four rounds go in at 2, 3, 4 and 5. The
// caller asks only while a round is lacking, which keeps `rounds` above zero.
float RaycastWeapon::GetTimeForBullet(int index) const {
    const WeaponData& data = *_weaponItem->Data();
    const float loadingStarts = _startReloadTimer + data.AnimationReloadOutTime() * _ratioAnim;
    const float loadingEnds = _currentAttriutes.reloadTime - data.AnimationReloadInTime() * _ratioAnim;
    const auto rounds = static_cast<float>(_currentAttriutes.clipSize - _startReloadClip);
    return loadingStarts + (loadingEnds - loadingStarts) / rounds * static_cast<float>(index);
}

void RaycastWeapon::CancelReload() {
    // The time is measured from `_startReloadTimer`, because a reload by the round may begin with
    // its timer well above zero.
    if (!_weaponItem->Data()->PerBulletReload() || _reloadTimer - _startReloadTimer < EarliestCancelSeconds) return;
    ForgetReload();
    if (_weaponModel) _weaponModel->CancelReload();
}

void RaycastWeapon::ReloadFinished() {
    // The base fills the clip; the marks of a reload by the round are this class's own and must be
    // cleared as well.
    Weapon::ReloadFinished();
    ForgetReload();
}

void RaycastWeapon::ForgetReload() {
    _startReloadClip = 0;
    _startReloadTimer = _reloadTimer = 0;
    _reloading = false;
}
