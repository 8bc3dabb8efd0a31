#pragma once
#include "core/utils/Chance.h"
#include "engine/animation/AnimatorKey.h"
#include "engine/scene/Component.h"
#include "player/view/HandIk.h"

class ConsumableDataItem;
class PlayerController;
class Ragdoll;
namespace Engine {
class Material;
class Renderer;
} // namespace Engine

/// The body that others see (heroes/<key>/body). It animates, aims and colours itself after the player it is bound to.
class PlayerModel final : public Engine::Component {
    ENGINE_COMPONENT(PlayerModel)

public:
    using ObjectRef = Ref<Engine::SceneObject>;

    enum class DeathState { None = 0, Dead = 1, Alive = 2 };

    /// Bones that bend with the aim.
    struct BoneGroup {
        DESCRIBED(BoneGroup)
        std::vector<ObjectRef> Bones;
        Vector3 RotationAxis;
        float Multiplier = 1;
    };

    Event<> OnJump, OnLand;
    /// With the ground's tag. Not for the local human, whose steps come from its camera.
    Event<const std::string&> OnFootStep;

    void SetLogic(Ref<PlayerController> player);
    bool Initialized() const { return static_cast<bool>(_player); }
    bool IsEnemy() const { return _isEnemy; }
    void SetIsEnemy(bool isEnemy);

    /// Driven by the animation test bench rather than by a player.
    bool testTool() const { return _testTool; }
    void SetTestTool(bool driven) { _testTool = driven; }
    ObjectRef Hand() const { return _hand; }
    ObjectRef UltPropSlot() const { return _ultPropSlot; }
    /// The back, then the leg.
    const std::vector<ObjectRef>& Attachments() const { return _attachments; }
    const std::vector<BoneGroup>& AimBones() const { return _aimBones; }
    /// Where the left hand holds the weapon; may be empty.
    ObjectRef LeftHandIk() const { return _leftHand.target; }
    void SetLeftHandIk(ObjectRef target) { _leftHand.target = target; }
    ObjectRef Chest() const;
    ObjectRef BodyCenter() const;
    Ref<Ragdoll> GetRagdoll() const { return ragdoll; }
    /// Those of the body itself, and those of what it carries.
    const std::vector<Ref<Engine::Renderer>>& Renderers();
    std::vector<Ref<Engine::Renderer>> WeaponRenderers() const;

    void SwitchToThirdPerson();
    void SwitchToFirstPerson();
    void Hide();
    void Show();
    void RespawnSafe(bool safe);
    /// Draws an enemy a second time with `uav`, or no longer.
    void SetUavMaterial(Ref<Engine::Material> uav, bool on);
    bool HasMaterialInRederers(Ref<Engine::Material> material);

    void RecallPrimaryWeapon();
    void RecallSecondaryWeapon();
    void RecallUltimate();
    void ShootUltimate();
    void PreparePowerUp(const ConsumableDataItem& item);
    void ShootPowerUp(const ConsumableDataItem& item);
    void AnimationEvent(const std::string& name);
    /// Takes the hand, the mesh, the two mounts and the aim bones from the names of the objects below the model, for
    /// a model that comes without them. Aim groups that the model lacks are not made: a group needs its axis.
    void AutoSetupReferences();

    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroyed() override;

private:
    void Died() { _receivedDeadState = DeathState::Dead; }
    void Respawn();
    void ShowDeathState();
    void DropWeapons();
    void Animate();
    void BendToAim();
    void Trigger(Engine::AnimatorKey trigger);
    void OnHealthChanged(float health, float previous);
    Routine Flash();
    void FootStep();

    /// From metres a second to the animator's "Forward" and "Right".
    float _animationMoveSpeed = 1;
    float _scaleFactor = 1;
    Ref<Engine::Material> _allyMaterial, _enemyMaterial;
    /// The bend of each bone when aiming straight down and straight up, in degrees.
    Utils::Range _aimAngleAdjust;
    ObjectRef _ragdollTemplate;
    ObjectRef _respawnShield;
    std::vector<ObjectRef> _enemyGlows;
    bool _loopUlt = false;
    ObjectRef _hand, _ultPropSlot, _model;
    std::vector<ObjectRef> _attachments;
    std::vector<BoneGroup> _aimBones;

    Ref<PlayerController> _player;
    bool _testTool = false;
    Ref<Engine::Animator> _animator;
    Ref<Ragdoll> ragdoll;
    std::vector<Ref<Engine::Renderer>> _renderers;
    HandIk _leftHand;
    ObjectRef _consumablePreview;
    DeathState _deadState = DeathState::None, _receivedDeadState = DeathState::None;
    /// The animator has made a pose in this frame.
    bool _posed = false;
    bool _thirdPerson = true;
    bool _isSafe = false;
    bool _isEnemy = false;
    bool _wasJumping = false, _wasGrounded = false;
    /// At the previous footstep.
    bool prevGrounded = true;
    bool _hasCheckedGroundMaterial = false;
};
