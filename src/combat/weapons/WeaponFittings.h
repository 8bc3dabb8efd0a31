#pragma once
#include "engine/scene/Component.h"

namespace Engine {
class AudioClip;
class AudioSource;
class Image;
class ParticleSystem;
} // namespace Engine
class PlayerController;

// The small companions of a weapon's model.

/// Throws out a shell that lies as the weapon does.
void EjectShell(Engine::ParticleSystem& shells, const Engine::SceneObject& weapon);
/// Shows a muzzle flash's sprite, rolled at random.
void ShowFlashSprite(Engine::SceneObject& flash);

/// Shows either a weapon's muzzle or its silencer.
class SilencerModelSwapper final : public Engine::Component {
    ENGINE_COMPONENT(SilencerModelSwapper)

public:
    void SetSilencer(bool state);

private:
    Ref<Engine::SceneObject> _muzzle;
    Ref<Engine::SceneObject> _silencer;
    /// The flashes that a silencer swallows.
    std::vector<Ref<Engine::SceneObject>> _vfxObjectsToDeactivate;
};

/// Lets its object lag behind quick turns of its parent, and settle back.
class WeaponMovement final : public Engine::Component {
    ENGINE_COMPONENT(WeaponMovement)

public:
    /// Only the first-person weapons hang from it; shots leave from the aim, not from them.
    static constexpr bool ForDrawing = true;
    void OnStarted() override;
    void OnFrame() override;

private:
    Vector2 _bobSensivity;
    float _bobSmoothness = 0;
    Vector2 _positionBobSensivity;
    float _positionBobSmoothness = 0;

    Ref<Engine::SceneObject> _followTarget;
    Vector3 _lastForward;
    Vector3 _startPosition;
};

/// Remembers the pose in which its object started.
class AimAxisController final : public Engine::Component {
    ENGINE_COMPONENT(AimAxisController)

public:
    void Reset() { GetObject().SetLocalPose(_startPosition, _startRotation); }

    void OnCreated() override;

private:
    Vector3 _startPosition;
    Quaternion _startRotation;
};

/// Sounds a pump action on its clip's events.
class PumpController final : public Engine::Component {
    ENGINE_COMPONENT(PumpController)

public:
    void PumpOpen() { Play(_pumpOpen); }
    void PumpClose() { Play(_pumpClose); }

private:
    void Play(Ref<Engine::AudioClip> clip) const;

    bool _actOnEvents = true;
    Ref<Engine::AudioClip> _pumpOpen, _pumpClose;
    Ref<Engine::AudioSource> _source;
};

/// Fades the scope's overlay image as the player's movement opens the spread.
class ScopeFader final : public Engine::Component {
    ENGINE_COMPONENT(ScopeFader)

public:
    void Setup(PlayerController& player);

    void OnStarted() override;
    void OnFrame() override;

private:
    Ref<PlayerController> _player;
    Ref<Engine::Image> _image;
    float _lerpFactor = 0;
};

/// Where a camera stands to show each part of a weapon's model.
class CameraPosWeaponParts final : public Engine::Component {
    ENGINE_COMPONENT(CameraPosWeaponParts)

public:
    Ref<Engine::SceneObject> MuzzleCameraPos() const { return _muzzleCameraPos; }
    Ref<Engine::SceneObject> AmmoCameraPos() const { return _ammoCameraPos; }
    Ref<Engine::SceneObject> MagazineCameraPos() const { return _magazineCameraPos; }
    Ref<Engine::SceneObject> BodyCameraPos() const { return _bodyCameraPos; }
    Ref<Engine::SceneObject> StockCameraPos() const { return _stockCameraPos; }

private:
    Ref<Engine::SceneObject> _muzzleCameraPos, _ammoCameraPos, _magazineCameraPos, _bodyCameraPos, _stockCameraPos;
};
