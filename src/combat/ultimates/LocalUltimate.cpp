/*
 * Drives the first-person view of an ultimate: arms, prop, sound, recoil and hit effects. SetUp
 * must come first, as it finds the arms to whose events SetupArms then subscribes. The shot's
 * effects start either when ShootFeedback reports the shot or, with _antecipateDelay, from a timer
 * begun in OnEnabled. OnDisabled undoes what the animation events did to the hand and the
 * particles, so that the view can be used again.
 */
#include "combat/ultimates/LocalUltimate.h"

#include "base/Fields.h"
#include "combat/RoundTrip.h"
#include "combat/weapons/WeaponFittings.h"
#include "core/AnimationEvents.h"
#include "core/AnimatorHashes.h"
#include "core/utils/SceneUtils.h"
#include "data/items/CharacterDataItem.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "player/controller/PlayerController.h"
#include "player/view/HeadBobController.h"
#include "player/view/PerspectiveControl.h"
#include "player/view/PlayerArmsModel.h"
#include "presentation/audio/UltimateAudio.h"
#include "presentation/effects/FXManager.h"

using namespace Engine;

DESCRIBE(LocalUltimate, FIELDS(_weaponCamera, _hitFeedback, _fireSound, _recoilForce, _headBob, _antecipateDelay),
         OPTIONAL(_fire, _ultObject, _shootAnimation, _aimAxisController))

void LocalUltimate::SetUp(PlayerController& player) {
    _player = player;
    _playerArms = GetComponentInChildren<PlayerArmsModel>(Inactive::Include);
    // A template without arms of its own falls back on the player's.
    if (!_playerArms) _playerArms = player.GetPerspectiveControl()->PlayerArms();
    if (const Ref<UltimateAudioPlayer> audio = GetComponent<UltimateAudioPlayer>())
        audio->SetAudioToAnimationEvents(*_playerArms->GetComponent<UltimateAnimationEvents>());
    _hitFeedbackManager = Instantiate(_hitFeedback, GetObject());
}

void LocalUltimate::SetupArms() {
    if (_ultObject) _ultObject->SetActive(true);
    _animator = GetComponentInChildren<Animator>(Inactive::Include);
    // Drops earlier subscriptions first, so that a repeated call does not make one event run its
    // handler twice.
    StopListeningToArms();
    _playerArms->ReleaseObject.Add(this, &LocalUltimate::DisableLocalRenderer);
    _playerArms->EventParticle.Add(this, &LocalUltimate::EnableParticle);
    _playerArms->DisableHand.Add(this, &LocalUltimate::DisableHand);
}

void LocalUltimate::StopListeningToArms() {
    _playerArms->ReleaseObject.RemoveAll(this);
    _playerArms->EventParticle.RemoveAll(this);
    _playerArms->DisableHand.RemoveAll(this);
}

Ref<SceneObject> LocalUltimate::Hand() const {
    return _playerArms ? _playerArms->Hand() : nullptr;
}

void LocalUltimate::OnEnabled() {
    // Enabling can come before SetUp; without a player there is no duration to wait for.
    if (_antecipateDelay && _player) StartRoutine(AntecipateShootDelay());
}

void LocalUltimate::OnDisabled() {
    if (_aimAxisController) _aimAxisController->Reset();
    if (_playerArms) StopListeningToArms();
    // DisableHand shrinks the hand to nothing, and these arms may be the player's own.
    if (Hand()) Hand()->SetLocalScale(Vector3::One);
    if (_fire) _fire->GetObject().SetActive(false);
}

Routine LocalUltimate::AntecipateShootDelay() {
    // A template that sets _antecipateDelay must also have a _shootAnimation. A clip without a
    // "release" event plays no shot effects this way.
    const std::optional<float> release = _shootAnimation->TimeOfEvent("release");
    if (!release) co_return;
    const float duration = _player->CharacterItem()->CurrentAttributes().duration;
    // With a round trip of 0.1 s, a duration of 1 s and the event 0.3 s into the clip, the wait is
    // 0.8 s, and the release falls at 1.1 s.
    co_await Seconds{RoundTripSeconds(*_player) + duration - *release};
    LocalShootFX();
}

void LocalUltimate::ShootFeedback() {
    // With the early start the timer plays the effects, and playing them here too would double
    // them.
    if (!_antecipateDelay) LocalShootFX();
}

void LocalUltimate::LocalShootFX() {
    if (_animator) _animator->SetTrigger(Constants::AnimatorHashes::fire);
    if (const Ref<AudioSource> source = GetComponent<AudioSource>()) _fireSound.PlayOneShot(*source);
    _player->FpsCamera()->ShakeCamera(1, _recoilForce);
}

void LocalUltimate::HitEffect(Vector3 position, Vector3 hitNormal, FXHitMaterial material) {
    _hitFeedbackManager->Hit(position, hitNormal, material);
}

void LocalUltimate::DisableLocalRenderer() {
    if (_ultObject) _ultObject->SetActive(false);
}

void LocalUltimate::EnableParticle() {
    if (_fire) _fire->GetObject().SetActive(true);
}

// The prop takes the hand's place.
void LocalUltimate::DisableHand() {
    if (!Hand() || !_ultObject) return;
    _ultObject->SetParent(Hand());
    Utils::ResetLocal(*_ultObject);
    // The prop borrows the hand only to take its place. It has to leave before the hand is scaled
    // to zero, or it would vanish along with it.
    _ultObject->SetParent(GetObject());
    _ultObject->SetActive(true);
    Hand()->SetLocalScale(Vector3::Zero);
}
