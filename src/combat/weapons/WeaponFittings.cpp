/*
 * Gives a weapon's model its small visual and audio reactions: shells, flashes, silencer parts,
 * sway, pump sounds and the scope's fade. The components keep their own state between calls, taken
 * from the scene when they are created or started, and the per-frame ones ease towards a target
 * instead of jumping to it. The two free functions keep nothing about the weapon and act on the
 * objects handed to them.
 */
#include "combat/weapons/WeaponFittings.h"

#include "base/Fields.h"
#include "combat/weapons/RaycastWeapon.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "player/controller/PlayerController.h"

using namespace Engine;

DESCRIBE(SilencerModelSwapper, FIELDS(_vfxObjectsToDeactivate), OPTIONAL(_muzzle, _silencer))
DESCRIBE(WeaponMovement, FIELDS(_bobSensivity, _bobSmoothness, _positionBobSensivity, _positionBobSmoothness))
DESCRIBE(AimAxisController)
DESCRIBE(PumpController, FIELDS(_actOnEvents, _pumpOpen, _pumpClose, _source), METHODS(PumpOpen, PumpClose))
DESCRIBE(ScopeFader)
DESCRIBE(CameraPosWeaponParts,
         FIELDS(_muzzleCameraPos, _ammoCameraPos, _magazineCameraPos, _bodyCameraPos, _stockCameraPos))

namespace {
/// Sway is measured in turning for each frame at this rate.
constexpr float SwayFrameRate = 60;
} // namespace

// The particle system takes its start rotation in radians while the scene gives degrees, hence the
// factor. It is set before Play so that the new shell already has it.
void EjectShell(ParticleSystem& shells, const SceneObject& weapon) {
    shells.startRotation = weapon.EulerAngles() * Math::DegreesToRadians;
    shells.Play();
}

void ShowFlashSprite(SceneObject& flash) {
    static RandomGenerator looks;
    flash.SetActive(true);
    // Only the roll about the local z axis changes, in whole degrees, so the sprite keeps facing
    // the same way.
    flash.SetLocalEulerAngles({0, 0, static_cast<float>(looks.Range(0, 360))});
}

void SilencerModelSwapper::SetSilencer(bool state) {
    if (_muzzle) _muzzle->SetActive(!state);
    if (_silencer) _silencer->SetActive(state);
    for (const Ref<SceneObject> effect : _vfxObjectsToDeactivate)
        if (effect) effect->SetActive(!state);
}

void WeaponMovement::OnStarted() {
    _startPosition = GetObject().LocalPosition();
    _followTarget = GetObject().Parent();
    _lastForward = _followTarget->Forward();
}

void WeaponMovement::OnFrame() {
    const float seconds = Time::Delta();
    // A frame without elapsed time would divide by zero below.
    if (seconds <= 0) return;
    SceneObject& model = GetObject();
    const Vector3 forward = _followTarget->Forward();
    // Dividing by the frame's length in 60ths of a second makes sway independent of frame rate: a
    // change of 0.04 over 1/30 s counts as 0.02, as does 0.02 over 1/60 s.
    const Vector2 turn = model.InverseTransformDirection((forward - _lastForward) / (seconds * SwayFrameRate)).Xy();
    _lastForward = forward;

    // Without a turn the targets are the start position and no rotation, which is how the model
    // settles back.
    const Vector3 position = _startPosition + Vector3::From(_positionBobSensivity * turn);
    const Quaternion rotation = Quaternion::Euler(_bobSensivity.y * turn.y, _bobSensivity.x * turn.x, 0);
    model.SetLocalPose(Vector3::Lerp(model.LocalPosition(), position, _positionBobSmoothness * seconds),
                       Quaternion::Lerp(model.LocalRotation(), rotation, _bobSmoothness * seconds));
}

void AimAxisController::OnCreated() {
    _startPosition = GetObject().LocalPosition();
    _startRotation = GetObject().LocalRotation();
}

void PumpController::Play(Ref<AudioClip> clip) const {
    if (_actOnEvents) _source->PlayOneShot(clip);
}

void ScopeFader::Setup(PlayerController& player) {
    _player = player;
    _lerpFactor = 0;
}

void ScopeFader::OnStarted() {
    _image = GetComponent<Image>();
}

void ScopeFader::OnFrame() {
    // Until Setup has given a player, the material is left alone.
    if (!_player) return;
    _lerpFactor = RaycastWeapon::FollowMovement(_lerpFactor, 1, _player->Velocity().Length());
    _image->GetMaterial()->SetFloat("_LerpFactor", _lerpFactor);
}
