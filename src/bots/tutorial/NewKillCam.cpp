/*
 * Plays one slow-motion shot. StartKillCam puts the shot's own camera where the main camera
 * stands, shows the bullet and starts GoKillCamRoutine, which moves bullet and camera once a frame
 * until the flight is done and then runs Shake. One progress value from 0 to 1 drives all the
 * curves, so changing _time stretches them together.
 */
#include "bots/tutorial/NewKillCam.h"

#include "base/Fields.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/render/Shader.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "presentation/audio/GameplayTutorialAudioPlayer.h"
#include "presentation/effects/ImageEffects.h"

using namespace Engine;

DESCRIBE(NewKillCam, FIELDS(_bulletObject, _mainCam, _time),
         OPTIONAL(_moveFrom, _moveTo, _timeScale, _motionBlurCurve, _interpolateMainCamToBullet, _bullet,
                  _shakeIntensity, _shakeTime, _camFov, _camFOVIntensity, _blurIntensity, _blurShader, audioPlayer,
                  _onFinish))

namespace {

/// Below this quality the picture is not blurred.
constexpr int BlurQualityLevel = 2;
/// Degrees the camera circles the bullet each frame of the flight.
constexpr float OrbitDegrees = 0.4f;
/// Degrees a second that the bullet rolls about its flight.
constexpr float SpinRate = 100;
constexpr float NearPlane = 0.1f;

} // namespace

// Needs _moveFrom and _moveTo to be set. Their positions are read once here, so the shot does not
// follow them if they move later.
void NewKillCam::StartKillCam() {
    StartKillCam(_moveFrom->Position(), _moveTo->Position());
}

void NewKillCam::StartKillCam(Vector3 from, Vector3 to) {
    SceneObject& camera = _mainCam->GetObject();
    if (const Ref<Camera> main = Camera::Main())
        camera.SetPose(main->GetObject().Position(), main->GetObject().Rotation());
    camera.SetActive(true);
    _mainCam->SetEnabled(true);
    _camStartFOV = _mainCam->FieldOfView();
    _mainCam->SetNearPlane(NearPlane);
    if (Rendering::QualityLevel() >= BlurQualityLevel) {
        _motionBlur = camera.GetOrAddComponent<MotionBlur>();
        if (_blurShader) _motionBlur->SetShader(_blurShader);
        _motionBlur->SetBlurAmount(0);
    }
    _bulletObject->SetActive(true);
    _from = from;
    _to = to;
    if (audioPlayer) audioPlayer->BulletSoundEffect();
    StartRoutine(GoKillCamRoutine(from, to));
}

Routine NewKillCam::GoKillCamRoutine(Vector3 from, Vector3 to) {
    SceneObject& camera = _mainCam->GetObject();
    const Ref<SceneObject> pivot = SceneObject::Create("KillCamPivot");
    pivot->SetPose(camera.Position(), camera.Rotation());
    pivot->SetLocalScale(camera.LocalScale());
    Vector3 previous = from;
    float elapsed = 0, progress = 0, spin = 0;
    while (progress < 1) {
        elapsed += Time::Delta();
        // The floor on _time avoids dividing by zero, and the cap makes the last pass run at
        // exactly 1, so each curve is also read at its end. With _time 2, half a second in gives
        // 0.25.
        progress = std::min(elapsed / std::max(_time, 1e-3f), 1.0f);
        _bulletPos = Vector3::LerpUnclamped(from, to, _bullet.Evaluate(progress));

        // The pivot rides with the bullet and circles it slowly.
        pivot->SetPosition(pivot->Position() + (_bulletPos - previous));
        pivot->RotateAround(_bulletPos, Vector3::Up, OrbitDegrees);
        previous = _bulletPos;
        // A point one unit from the bullet toward the pivot, which the camera reaches at a curve
        // value of 1. With the pivot 4 units away, a value of 0.5 puts the camera 2.5 units off.
        const Vector3 besideBullet = _bulletPos + (pivot->Position() - _bulletPos).Normalized();
        camera.SetPose(
            Vector3::LerpUnclamped(pivot->Position(), besideBullet, _interpolateMainCamToBullet.Evaluate(progress)),
            pivot->Rotation());

        _mainCam->SetFieldOfView(_camStartFOV + _camFOVIntensity * _camFov.Evaluate(progress));
        if (_motionBlur) _motionBlur->SetBlurAmount(_motionBlurCurve.Evaluate(progress) * _blurIntensity);
        Time::SetScale(_timeScale.Evaluate(progress));

        spin += Time::Delta() * SpinRate;
        _bulletObject->SetPose(_bulletPos,
                               Quaternion::LookRotation(_to - _from) * Quaternion::AngleAxis(spin, Vector3::Forward));
        co_await NextFrame{};
    }

    // Restored before the shake, which counts Time::Delta and would otherwise run at the flight's
    // last time scale.
    Time::SetScale(1);
    if (audioPlayer) audioPlayer->TutorialFinishedStinger();
    _onFinish.Raise();
    _bulletObject->SetActive(false);
    if (_motionBlur) _motionBlur->SetBlurAmount(0);
    co_await Shake();
}

Routine NewKillCam::Shake() {
    SceneObject& camera = _mainCam->GetObject();
    // Offsets are all taken from this one point, so the shake does not wander off. A _shakeTime of
    // 0 skips the loop and with it the division.
    const Vector3 rest = camera.Position();
    for (float elapsed = 0; elapsed < _shakeTime;) {
        co_await EndOfFrame{};
        elapsed += Time::Delta();
        const float radius = Math::Lerp(_shakeIntensity, 0, elapsed / _shakeTime);
        camera.SetPosition(rest + Random::InsideUnitSphere() * radius);
    }
}
