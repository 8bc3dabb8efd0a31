#pragma once
#include "core/AudioClipGroup.h"
#include "engine/scene/Component.h"
#include "player/view/HeadBob.h"
#include "presentation/effects/FXHitMaterial.h"

namespace Engine {
class AnimationClip;
class Animator;
class Camera;
class ParticleSystem;
} // namespace Engine
class AimAxisController;
class FXManager;
class PlayerArmsModel;
class PlayerController;

/// An ultimate as its user sees it, active while it is in use. The player's own arms are hidden meanwhile, so the
/// template brings arms of its own: the first animator and the first `PlayerArmsModel` below it are the ones it drives.
class LocalUltimate final : public Engine::Component {
    ENGINE_COMPONENT(LocalUltimate)

public:
    void SetUp(PlayerController& player);
    /// Call it before the view is shown.
    void SetupArms();

    /// The server says that the ultimate has fired.
    void ShootFeedback();
    void HitEffect(Vector3 position, Vector3 hitNormal, FXHitMaterial material);

    /// Never enabled: it holds the lens for the player's weapon camera.
    Ref<Engine::Camera> WeaponCamera() const { return _weaponCamera; }
    const HeadBob& GetHeadBob() const { return _headBob; }
    /// The prop in the hand; may be empty.
    Ref<Engine::SceneObject> UltObject() const { return _ultObject; }
    Ref<Engine::SceneObject> Hand() const;

    void OnEnabled() override;
    void OnDisabled() override;

private:
    void LocalShootFX();
    Routine AntecipateShootDelay();
    void StopListeningToArms();

    // The arms' animation events.
    void DisableLocalRenderer();
    void EnableParticle();
    void DisableHand();

    Ref<Engine::Camera> _weaponCamera;
    Ref<Engine::ParticleSystem> _fire;
    Ref<FXManager> _hitFeedback;
    Ref<Engine::SceneObject> _ultObject;
    Framework::AudioClipGroup _fireSound;
    Vector3 _recoilForce = Vector3::One;
    HeadBob _headBob;
    /// Plays `_shootAnimation` early, so that its "release" event meets the effect when the hero's duration is over.
    bool _antecipateDelay = false;
    Ref<Engine::AnimationClip> _shootAnimation;
    Ref<AimAxisController> _aimAxisController;

    Ref<PlayerController> _player;
    Ref<PlayerArmsModel> _playerArms;
    Ref<Engine::Animator> _animator;
    Ref<FXManager> _hitFeedbackManager;
};
