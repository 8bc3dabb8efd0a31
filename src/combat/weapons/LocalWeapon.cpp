/*
 * Plays the first-person side of a weapon: arms, muzzle flash, shells, tracers, camera shake and
 * reload animation. `Set` links it to the player and the weapon's data, and `SetupArms` must
 * follow before a shot is shown, since it fetches the animator. Shots come in through
 * `ShootFeedback` and reloads through `PlayReload`; both run as routines on this object, which
 * `StopReloadAnimation` ends together. `_reloading` and `_bullets` let a weapon that is enabled
 * again take up a reload still in progress.
 */
#include "combat/weapons/LocalWeapon.h"

#include "app/App.h"
#include "base/Fields.h"
#include "base/ScopeExit.h"
#include "combat/weapons/BulletTracerSystem.h"
#include "combat/weapons/WeaponFittings.h"
#include "combat/weapons/WeaponManager.h"
#include "core/AnimatorHashes.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/WeaponData.h"
#include "data/user/PublicProfile.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorGraph.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Rendering.h"
#include "engine/scene/Time.h"
#include "match/network/NetworkUserProfile.h"
#include "player/controller/PlayerController.h"
#include "player/view/HeadBobController.h"
#include "player/view/PerspectiveControl.h"
#include "player/view/PlayerArmsModel.h"
#include "presentation/audio/WeaponAudio.h"
#include "presentation/effects/FXManager.h"

using namespace Engine;
namespace Hashes = Constants::AnimatorHashes;

DESCRIBE(LocalWeapon,
         FIELDS(_weaponParts, _lowMuzzle, _highMuzzle, _muzzleLight, _hitFeedback, _recoilForce, _bulletTracerType,
                _autoShootAngleMultiplier, weaponAudioPlayer, _weaponCamera, _headBob, _armInfos),
         OPTIONAL(_silencer, _emptyShell))
DESCRIBE(ConstantLocalWeapon, FIELDS(_particleFeedback))

namespace {
/// Lets the last shot's kick show before the reload begins.
constexpr float ReloadDelayAfterShot = 0.1f;
} // namespace

void LocalWeapon::Set(PlayerController& player, float fireRate, int clipSize, float reloadTime, WeaponData& data) {
    _player = player;
    _playerArms = player.GetPerspectiveControl()->PlayerArms();
    _fireRate = fireRate;
    _clipSize = clipSize;
    _weaponData = data;
    // Fits the animation for a full clip into the reload time: 3 seconds of animation in a 2
    // second reload play at speed 1.5. Partial reloads use the same speed.
    _reloadSpeed = data.ReloadAnimationLength(clipSize) / reloadTime;

    CurrentArmInfo().ApplyLens(*_weaponCamera);
    for (const Ref<SceneObject> part : _weaponParts) part->SetLayerRecursively(PlayerArmsModel::FirstPersonLayer);
    _playerArms->ParentWeapon(_weaponParts);
    player.OnDied.Add(this, &LocalWeapon::StopReloadAnimation);
    SetQuality();
    _hitFeedbackManager = Instantiate(_hitFeedback, GetObject());
    if (_silencer) _silencer->SetSilencer(player.UserProfile()->publicProfile->hasVip);
}

const ArmInfo& LocalWeapon::CurrentArmInfo() const {
    return ArmInfo::Find(_armInfos, _player->CharacterItem()->Data()->CharacterCategory());
}

// With a highest index of 5, level 5 gets light and particles, level 4 particles only, and level 3
// or lower the flash sprite.
void LocalWeapon::SetQuality() {
    const int tiersBelowHighest = App::HighestQualityIndex() - Rendering::QualityLevel();
    _useLight = tiersBelowHighest == 0;
    _useParticle = tiersBelowHighest <= 1;
}

void LocalWeapon::SetupArms() {
    _playerArms = _player->GetPerspectiveControl()->PlayerArms();
    _animator = _playerArms->GetComponent<Animator>();
    _animator->SetGraph(CurrentArmInfo().controller);
    _playerArms->LoopedReload.AddOnce(this, &LocalWeapon::LoopedReload);
    _playerArms->SetAudioToAnimationEvents(*weaponAudioPlayer);
}

// Can run before `Set` and `SetupArms`, hence the tests for the player, the arms and the animator.
void LocalWeapon::OnEnabled() {
    // Puts out a flash that may have been left on when the weapon was disabled.
    if (_lowMuzzle) _lowMuzzle->SetActive(false);
    if (_muzzleLight) _muzzleLight->SetEnabled(false);
    SetPartsActive(true);
    if (_animator) _animator->SetTrigger(Hashes::recall);
    // The manager may be reloading while this view is not, because it was inactive when the reload
    // began. The animation then starts from its beginning with the last bullet count.
    if (_player && !_reloading && _player->GetWeaponManager()->Reloading()) PlayReload(_bullets);
    if (_playerArms) {
        _playerArms->SetOffset(CurrentArmInfo().armPosition, CurrentArmInfo().armRotation);
        _playerArms->ArmRenderer()->SetEnabled(true);
    }
}

void LocalWeapon::OnDisabled() {
    SetPartsActive(false);
    // Cleared so that `OnEnabled` can start the animation again if the manager is still reloading.
    _reloading = false;
}

void LocalWeapon::OnDestroyed() {
    // The parts were handed to the arms in `Set`, so they are destroyed here one by one.
    for (const Ref<SceneObject> part : _weaponParts) Destroy(part);
}

void LocalWeapon::SetPartsActive(bool active) const {
    for (const Ref<SceneObject> part : _weaponParts)
        if (part) part->SetActive(active);
}

void LocalWeapon::ToggleRenderers() {
    const bool shown = !_playerArms->ArmRenderer()->Enabled();
    _playerArms->ArmRenderer()->SetEnabled(shown);
    // The arms decide what is toggled, but the parts appear only if this weapon is active, so a
    // weapon that is put away stays hidden.
    SetPartsActive(shown && GetObject().ActiveInHierarchy());
}

void LocalWeapon::ShootFeedback(bool reload, Vector3 hitPoint) {
    if (GetObject().ActiveInHierarchy()) LocalShootFX(reload, hitPoint);
}

void LocalWeapon::LocalShootFX(bool reload, Vector3 hitPoint) {
    ShowFire();
    _player->FpsCamera()->ShakeCamera(_fireRate, _recoilForce);
    if (reload) StartRoutine(ReloadAnimation(_clipSize, ReloadDelayAfterShot));
    if (_emptyShell) EjectShell(*_emptyShell, GetObject());
    Fired.Raise();
    BulletTracerSystem::Squirt(_lowMuzzle->Position(), hitPoint - _lowMuzzle->Position(), _bulletTracerType);
}

void LocalWeapon::ShowFire() {
    _animator->SetTrigger(Hashes::fire);
    StartRoutine(MuzzleFX());
}

Routine LocalWeapon::MuzzleFX() {
    // Runs when the routine ends and also when its frame is destroyed early. It holds its own
    // references to flash and light, so it does not need the weapon to exist still.
    const ScopeExit putOut{[flash = _lowMuzzle, light = _muzzleLight] {
        if (flash) flash->SetActive(false);
        if (light) light->SetEnabled(false);
    }};
    if (_useParticle)
        _highMuzzle->Play();
    else
        ShowFlashSprite(*_lowMuzzle);
    _muzzleLight->SetEnabled(_useLight);
    co_await EndOfFrame{};
}

void LocalWeapon::HitEffect(Vector3 position, Vector3 normal, FXHitMaterial material) {
    _hitFeedbackManager->Hit(position, normal, material);
}

void LocalWeapon::PlayReload(int bullets) {
    // Stored even for an inactive weapon, because `OnEnabled` passes it on later.
    _bullets = bullets;
    if (!GetObject().ActiveInHierarchy()) return;
    _reloading = true;
    StartRoutine(ReloadAnimation(bullets, 0));
}

Routine LocalWeapon::ReloadAnimation(int bullets, float delay) {
    _bullets = bullets;
    _bulletsLoaded = 0;
    co_await Seconds{delay};
    _animator->SetFloat(Hashes::ReloadSpeed, _reloadSpeed);
    _animator->SetTrigger(Hashes::reload);
    // Clears a stop left over from an earlier or cancelled reload, which could otherwise break off
    // this one.
    _animator->ResetTrigger(Hashes::stopReload);
    if (_weaponData->PerBulletReload()) {
        const float length = _weaponData->ReloadAnimationLength(bullets) - _weaponData->AnimationReloadInTime();
        // The deadline ends the wait even if too few bullets are counted. With 4.5 seconds for the
        // bullets, 0.5 of them lead-in, and speed 2, it falls (4.5 - 0.5) / 2 = 2 seconds from
        // now.
        const float deadline = Time::Now() + length / _reloadSpeed;
        co_await Until{[this, bullets, deadline] { return _bulletsLoaded >= bullets || Time::Now() >= deadline; }};
        _animator->SetTrigger(Hashes::stopReload);
    }
    _reloading = false;
}

void LocalWeapon::CancelReload() {
    // Routines stop first, so a waiting reload cannot set its triggers after the cancel.
    StopReloadAnimation();
    if (_animator && GetObject().ActiveInHierarchy()) _animator->SetTrigger(Hashes::stopReload);
}

void LocalWeapon::StopReloadAnimation() {
    // Ends a muzzle flash in progress too, not just the reload.
    StopAllRoutines();
    _reloading = false;
}

void LocalWeapon::Knock() {
    if (_animator) _animator->SetTrigger(Hashes::knock);
}

// Replaces the base effects: no camera shake, shell, tracer or `Fired` event. The reload starts
// without delay and counts as a single bullet.
void ConstantLocalWeapon::LocalShootFX(bool reload, Vector3) {
    ShowFire();
    _particleFeedback->Play();
    if (reload) StartRoutine(ReloadAnimation(1, 0));
}
