#pragma once
#include "combat/ArmInfo.h"
#include "engine/scene/Component.h"

namespace Engine {
class AnimationClip;
class Animator;
} // namespace Engine
class ConsumableAudioPlayer;
class ConsumableData;
class PlayerArmsModel;
class PlayerController;

/// A consumable in the first-person arms. It decides nothing: it times its throw so that the item leaves the hand as
/// the real one arrives.
class LocalConsumable final : public Engine::Component {
    ENGINE_COMPONENT(LocalConsumable)

public:
    using ArmInfo = ::ArmInfo;

    void Init(PlayerController& player, ConsumableData& consumableData);
    Ref<ConsumableData> Data() const { return _consumableData; }
    /// Call it before the view is shown, and `ShootAfterDelay` after.
    void SetupArms();
    void ShootAfterDelay() { StartRoutine(Throw()); }

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    const ArmInfo& CurrentArmInfo() const;
    void SetPartsActive(bool active) const;
    Routine Throw();
    /// The item leaves the hand.
    void DisableLocalRenderer();

    /// Named after the right hand's slots.
    std::vector<Ref<Engine::SceneObject>> _weaponParts;
    Ref<Engine::Camera> _weaponCamera;
    /// Its "throw" event marks the release.
    Ref<Engine::AnimationClip> _throwClip;
    Ref<Engine::SceneObject> _particleEffect;
    Ref<Engine::SceneObject> _particleEffectLeftHand;
    Ref<ConsumableAudioPlayer> consumableAudioPlayer;
    std::vector<ArmInfo> _armInfos;

    Ref<ConsumableData> _consumableData;
    Ref<PlayerController> _player;
    Ref<PlayerArmsModel> _playerArms;
    Ref<Engine::Animator> _animator;
};

/// Marks the third-person view of a consumable.
class RemoteConsumable final : public Engine::Component {
    ENGINE_COMPONENT(RemoteConsumable)
};
