#pragma once
#include "engine/animation/AnimatorParameters.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Component.h"

#include <filesystem>

class PlayerModel;
class Ragdoll;
class RemoteWeapon;
namespace Engine {
class Animator;
class Camera;
class SkinnedMeshRenderer;
} // namespace Engine

// Tools for test scenes in which one looks at animated models, played from the keyboard and mouse.

/// An orbit camera with pan, height, zoom and an orthographic switch, playback speed by keys, and a ragdoll switch.
class AnimationTestTool : public Engine::Component {
    ENGINE_COMPONENT(AnimationTestTool)

public:
    void OnEnabled() override { ResetReferences(); }
    void OnStarted() override;
    void OnFrame() override;
    void OnLateFrame() override;

    void ResetReferences();
    void ResetValues();
    void ApplySettings();
    void CheckApplySettings();

    float Speed() const { return speed; }
    float Zoom() const { return zoom; }
    float PolarAngle() const { return polarAngle; }
    float AzimuthalAngle() const { return azimutalAngle; }
    bool Orthographic() const { return ortographic; }

protected:
    void Input_GetMouseState();
    void Input_RenderTime();
    void Input_CameraPan();
    void Input_CameraZoom();
    void Input_CameraOrbit();
    void Input_CameraElevate();
    void Input_CameraOrthographic();
    void Input_RagdollsToggle();
    void Input_Reset();
    /// The animation controllers that are still there.
    std::vector<Ref<Engine::Animator>> PresentAnimators() const;

    bool applySettings = false;
    Ref<Engine::SceneObject> camera, cameraFocus, cameraRotation, positionReference;
    Ref<Engine::Camera> cameraComponent;
    std::vector<Ref<Engine::Animator>> childAnimators;
    // NOLINTBEGIN(readability-identifier-naming): the design's names
    bool mouseIsDown_0 = false, mouseIsDown_1 = false, mouseIsDown_2 = false;
    bool mouseOffScreen = false;
    int i = 0, j = 0;
    float mouseWheelScroll = 0;
    Vector2 v2Temp, currentMousePosition_Pan, lastMousePosition_Pan, lastMousePosition_Orbit,
        currentMousePosition_Orbit, lastMousePosition_Elevate, currentMousePosition_Elevate;
    // NOLINTEND(readability-identifier-naming)
    Vector3 tempPosition, v3Temp;
    Vector3 cameraInitialPosition{0, 0, -10};
    Quaternion tempRotation;
    std::vector<Ref<Ragdoll>> ragdolls;
    bool vSync = true;
    int targetFrameRate = 60;
    float speed = 1;
    bool ortographic = true;
    float zoom = 50;
    float polarAngle = 30;
    float azimutalAngle = 30;
    std::vector<Engine::AnimatorParameter> tempParameters;
    std::vector<Engine::AnimatorParameter> everyParameterFound;

private:
    void SetSpeed(float value);
    /// Applies a drag of `button` while it is held, from where it was last.
    bool Drag(bool isDown, Vector2& last, Vector2& current, Vector2& delta) const;
};

/// The character bench: locomotion blends, action triggers, weapon swaps between hand and holsters, weapon drops and
/// shots, on every `PlayerModel` and animation controller of the scene.
// NOLINTNEXTLINE(readability-identifier-naming): the design's names
class AnimationTestTool_GravikBrawl final : public AnimationTestTool {
    ENGINE_COMPONENT(AnimationTestTool_GravikBrawl)

public:
    void OnStarted() override;
    void OnFrame() override;

    void SetWeapon_Hand(int index);
    void SetWeapon_SecondSlot(int index);
    void SetWeapon_BackSlot(int index);
    void SetMovementFloats();
    void ResetAll();
    void DelayedChangeWeapon();
    void Input_ResetAll();
    /// Writes the two blend values to every controller.
    void ApplySettings();

    float Forward() const { return forward; }
    float Right() const { return this->right; }
    bool UsingOneHanded() const { return usingOneHanded; }
    int OneHandedIndex() const { return oneHandedIndex; }
    int TwoHandedIndex() const { return twoHandedIndex; }

private:
    void Input_Jump();
    void Input_WalkFront();
    void Input_WalkBack();
    void Input_StrafeLeft();
    void Input_StrafeRight();
    void Input_Idle();
    void Input_Reload();
    void Input_SwitchWeapon();
    void Input_Ultimate_Recall();
    void Input_Ultimate_Shoot();
    void Input_Knock();
    void Input_Died();
    void Input_Respawn();
    void Input_NextWeapon();
    void Input_PreviousWeapon();
    void Input_WeaponDrop();
    void Input_Shoot();
    void TriggerAll(int hash);
    /// Puts template `index` of a kind under `slot` of every model, after removing that kind's instance.
    void Place(bool oneHanded, int index, int slot);
    Ref<RemoteWeapon> WeaponInRightHand(Engine::Animator& animator) const;

    std::string forwardFloat, rightFloat;
    float forward = 0, right = 0;
    float delayBetweenShots = 0.1f;
    // NOLINTNEXTLINE(readability-identifier-naming): the design's names
    std::vector<Ref<Engine::SceneObject>> Weapons_OneHanded, Weapons_TwoHanded;
    bool usingOneHanded = false;
    bool ragdollOn = false;
    int counter = 0;
    int twoHandedIndex = 0, oneHandedIndex = 0;
    float newWeight = 0;
    float counterBetweenShots = 0;
    // NOLINTNEXTLINE(readability-identifier-naming)
    std::vector<Ref<Engine::SceneObject>> Weapons_OneHanded_Instances, Weapons_TwoHanded_Instances;
    std::vector<Ref<PlayerModel>> playerModels;
    Ref<RemoteWeapon> remoteWeaponTemp;
};

/// Writes the bone hierarchy of the skinned models below it into text files.
class AnimationDebbuger final : public Engine::Component {
    ENGINE_COMPONENT(AnimationDebbuger)

public:
    /// The folder that the files go into.
    static std::filesystem::path DumpFolder();
    void DebugAnim();

private:
    std::vector<Ref<Engine::SkinnedMeshRenderer>> _meshes;
};

/// Fires four animation triggers on the models below it from the keyboard.
class FpsTester final : public Engine::Component {
    ENGINE_COMPONENT(FpsTester)

public:
    void OnStarted() override;
    void OnFrame() override;

private:
    std::vector<Ref<Engine::Animator>> _animators;
};
