#pragma once
#include "base/Enum.h"
#include "engine/math/Curve.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

class CharacterAudio;
class CharacterDataItem;
class PlayerArmsModel;
class PlayerController;
class PlayerModel;
class WeaponManager;
namespace Engine {
class Camera;
}

/// Makes a player's body, voice and arms, and moves the view between its eyes and a place behind it.
class PerspectiveControl final : public Engine::Component {
    ENGINE_COMPONENT(PerspectiveControl)

public:
    /// Its late frame moves the cameras and, in a change of view, swaps the first-person and third-person looks.
    static constexpr bool ForDrawing = true;
    enum class Perspective { FirstPerson = 0, ThirdPerson = 1 };

    void Init(Ref<PlayerController> controller, Ref<WeaponManager> weaponManager);
    /// The body and voice stay while the hero does; the arms are made anew every time.
    void SpawnCharacterVisual(const std::shared_ptr<CharacterDataItem>& character);
    Ref<PlayerModel> GetPlayerModel() const { return _playerModel; }
    /// The local human's only.
    Ref<PlayerArmsModel> PlayerArms() const { return _playerArms; }
    Ref<CharacterAudio> GetAudioPlayer() const { return _audioPlayer; }

    Perspective CurrentPerspective() const { return _currentPerspective; }
    bool IsTransitioning() const { return _currentPerspective != _targetPerspective; }
    Ref<Engine::SceneObject> ThirdPersonTransform() const { return _thirdPersonTransform; }

    void SwitchToThirdPerson() { HeadFor(Perspective::ThirdPerson); }
    /// Only for the local human, and not once the match has ended.
    void SwitchToFirstPerson();
    void SwitchCamera();
    void SwitchToThirdPersonInstant();
    void SetThirdPersonOffset(Vector3 offset) { _thirdPersonCamOffset = offset; }
    void DisableCameras();
    void DisableVisual();
    /// Keeps the camera on the body for as long as that player is dead.
    void StartLookAtDeadPlayerRoutine(Ref<PlayerController> player) { StartRoutine(LookAtDeadPlayer(player)); }

    void OnLateFrame() override;
    void OnDestroyed() override;

private:
    void HeadFor(Perspective perspective);
    void SetupCameras(Perspective perspective);
    void SetFirstPerson();
    void SetThirdPerson();
    Vector3 RestPosition() const;
    void AdvanceTransition();
    void KeepClearOfWalls();
    /// Where the camera behind the body may stand, in its parent's space: the rest point, or short of a wall on the
    /// way.
    struct ClearPlace {
        Vector3 local;
        bool walled = false;
    };
    ClearPlace PlaceClearOfWalls() const;
    Routine LookAtDeadPlayer(Ref<PlayerController> player);
    void OnEliminated(Ref<Engine::SceneObject> killer);
    void OnRespawn();

    Ref<Engine::Camera> _thirdPersonCamera, _firstPersonWeaponCamera, _firstPersonCamera;
    Ref<Engine::SceneObject> _firstPersonAudioListener, _thirdPersonAudioListener;
    /// The two ends of the third-person camera's way; siblings of it.
    Ref<Engine::SceneObject> _firstPersonTransform, _thirdPersonTransform;
    Ref<Engine::SceneObject> _localWeaponGroup;
    /// What pushes the camera in.
    LayerMask _sceneMask;
    Curve _transitionCurve;
    float _transitionSpeed = 1;
    /// The point of the way at which the view switches.
    float _modelSwithThreshold = 0.5f;

    Ref<PlayerController> _player;
    Ref<WeaponManager> _weaponManager;
    std::shared_ptr<CharacterDataItem> _currentCharacter;
    Ref<PlayerModel> _playerModel;
    Ref<PlayerArmsModel> _playerArms;
    Ref<CharacterAudio> _audioPlayer;
    bool _isLocalPlayer = false;
    bool _dead = false;
    Perspective _currentPerspective = Perspective::ThirdPerson, _targetPerspective = Perspective::ThirdPerson;
    /// From 0 at the eyes to 1 behind the body.
    float _transitionFactor = 1;
    bool _prepareCamToLerp = false;
    Vector3 _thirdPersonCamOffset;
};

ENUM_NAMES(PerspectiveControl::Perspective, FirstPerson, ThirdPerson)
