#pragma once
#include "engine/math/Curve.h"
#include "engine/math/Vector.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneEvent.h"

class GameplayTutorialAudioPlayer;
class MotionBlur;
namespace Engine {
class Camera;
class Shader;
} // namespace Engine

/// A slow-motion shot from a muzzle to a target: a bullet model flies along it while a camera of its own circles
/// and closes in on it, under curves of time scale, field of view, motion blur and pull toward the bullet; then the
/// camera shakes.
class NewKillCam final : public Engine::Component {
    ENGINE_COMPONENT(NewKillCam)

public:
    /// Raised when the bullet has arrived, before the shake.
    SceneEvent<> _onFinish;

    void StartKillCam();
    void StartKillCam(Vector3 from, Vector3 to);
    Vector3 BulletPosition() const { return _bulletPos; }

private:
    Routine GoKillCamRoutine(Vector3 from, Vector3 to);
    Routine Shake();

    Ref<Engine::SceneObject> _bulletObject;
    Ref<Engine::SceneObject> _moveFrom, _moveTo;
    /// Seconds of game time that the bullet takes, before the time scale slows it.
    float _time = 1;
    /// Each over the flight, from 0 to 1.
    Curve _timeScale = Curve::Constant(1), _motionBlurCurve, _interpolateMainCamToBullet, _bullet = Curve::Linear();
    /// Metres of the shake at its start, and its length in seconds.
    float _shakeIntensity = 2, _shakeTime = 2;
    Curve _camFov;
    /// Degrees added to the field of view at 1 on its curve.
    float _camFOVIntensity = 0;
    float _blurIntensity = 0;
    Ref<Engine::Shader> _blurShader;
    Ref<GameplayTutorialAudioPlayer> audioPlayer;
    Ref<Engine::Camera> _mainCam;

    float _camStartFOV = 60;
    Vector3 _bulletPos, _from, _to;
    Ref<MotionBlur> _motionBlur;
};
