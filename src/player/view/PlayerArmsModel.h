#pragma once
#include "engine/scene/Component.h"
#include "player/view/HandIk.h"

class ConsumableAnimationEvents;
class ConsumableAudioPlayer;
class PlayerController;
class WeaponAnimationEvents;
class WeaponAudioPlayer;
namespace Engine {
class Material;
class Mesh;
class SkinnedMeshRenderer;
} // namespace Engine

/// What a hero's first-person arms look like (heroes/<key>/arms-visual).
class ArmsVisualData final : public Engine::Component {
    ENGINE_COMPONENT(ArmsVisualData)

public:
    Ref<Engine::Mesh> ArmMesh() const { return _armMesh; }
    Ref<Engine::Material> ArmMaterial() const { return _armMaterial; }

private:
    Ref<Engine::Mesh> _armMesh;
    Ref<Engine::Material> _armMaterial;
};

/// The arms that the local human sees (heroes/<key>/arms), with their `Animator` beside this.
class PlayerArmsModel final : public Engine::Component {
    ENGINE_COMPONENT(PlayerArmsModel)

public:
    /// What the weapon camera draws.
    static constexpr int FirstPersonLayer = 10;

    // Moments of the animation.
    Event<> ReleaseObject, LoopedReload, DisableHand;
    Event<int> EventParticle;
    /// The local human's spawn protection begins or ends, for the shield over the view.
    static inline Event<bool> RespawnSafeShown;

    void SetLogic(Ref<PlayerController> player);
    bool Initialized() const { return static_cast<bool>(_player); }

    /// Puts each part into the slot of its name. Throws `KeyNotFound` when there is none.
    void ParentWeapon(const std::vector<Ref<Engine::SceneObject>>& parts);
    void SetOffset(Vector3 position, Quaternion rotation) { GetObject().SetLocalPose(position, rotation); }
    void EnableArms() { GetObject().SetActive(true); }
    void DisableArms() { GetObject().SetActive(false); }
    void RespawnSafe(bool safe);
    void SetAudioToAnimationEvents(ConsumableAudioPlayer& audioPlayer);
    void SetAudioToAnimationEvents(WeaponAudioPlayer& audioPlayer);
    void SetIKRightHand(Ref<Engine::SceneObject> target) { _rightHand.target = target; }
    void AnimationEvent(const std::string& name);

    Ref<Engine::SceneObject> Hand() const { return _hand; }
    Ref<Engine::SkinnedMeshRenderer> ArmRenderer() const { return _armRenderer; }
    Ref<WeaponAnimationEvents> GetWeaponAnimationEvents() const { return _weaponAnimationEvents; }

    void OnCreated() override;
    void OnLateFrame() override;

private:
    void Respawn() { RespawnSafe(true); }

    std::vector<Ref<Engine::SceneObject>> _weaponSlots;
    Ref<Engine::SkinnedMeshRenderer> _armRenderer;
    Ref<Engine::SceneObject> _hand;
    Ref<WeaponAnimationEvents> _weaponAnimationEvents;
    Ref<ConsumableAnimationEvents> consumableAnimationEvents;

    Ref<PlayerController> _player;
    HandIk _rightHand;
    bool _isSafe = false;
};
