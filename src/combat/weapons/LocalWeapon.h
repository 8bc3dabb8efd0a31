#pragma once
#include "combat/ArmInfo.h"
#include "engine/scene/Component.h"
#include "player/view/HeadBob.h"
#include "presentation/effects/FXHitMaterial.h"

namespace Engine {
class Animator;
class Light;
class ParticleSystem;
} // namespace Engine
class FXManager;
class PlayerArmsModel;
class PlayerController;
class SilencerModelSwapper;
class WeaponAudioPlayer;
class WeaponData;
enum class BulletTracerType;

/// A weapon as its carrier sees it. Its parts hang on the first-person arms, and show while its own object is active.
class LocalWeapon : public Engine::Component {
    ENGINE_COMPONENT(LocalWeapon)

public:
    using ArmInfo = ::ArmInfo;

    void Set(PlayerController& player, float fireRate, int clipSize, float reloadTime, WeaponData& data);
    /// Has the arms move and sound for this weapon.
    void SetupArms();

    /// A shot of the local human's, as it is shown: the crosshair answers it.
    static inline Event<> Fired;

    /// `reload` says that the shot emptied the clip.
    void ShootFeedback(bool reload, Vector3 hitPoint);
    void HitEffect(Vector3 position, Vector3 normal, FXHitMaterial material);
    void PlayReload(int bullets);
    void CancelReload();
    void Knock();
    /// Hides the arms and the weapon behind a scope, or shows them again.
    void ToggleRenderers();

    float AutoShootAngleMultiplier() const { return _autoShootAngleMultiplier; }
    Vector3 RecoilForce() const { return _recoilForce; }
    const HeadBob& GetHeadBob() const { return _headBob; }
    /// Never enabled: it holds the lens for the player's weapon camera.
    Ref<Engine::Camera> WeaponCamera() const { return _weaponCamera; }
    Ref<Engine::SceneObject> MuzzleTransform() const { return _lowMuzzle; }

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

protected:
    virtual void LocalShootFX(bool reload, Vector3 hitPoint);
    /// The arms' kick and the muzzle flash.
    void ShowFire();
    Routine ReloadAnimation(int bullets, float delay);

private:
    const ArmInfo& CurrentArmInfo() const;
    void SetQuality();
    void SetPartsActive(bool active) const;
    void StopReloadAnimation();
    void LoopedReload() { ++_bulletsLoaded; }
    Routine MuzzleFX();

    std::vector<Ref<Engine::SceneObject>> _weaponParts;
    /// The flash of the lower quality tiers, and where tracers start.
    Ref<Engine::SceneObject> _lowMuzzle;
    Ref<SilencerModelSwapper> _silencer;
    Ref<Engine::ParticleSystem> _highMuzzle;
    Ref<Engine::ParticleSystem> _emptyShell;
    Ref<Engine::Light> _muzzleLight;
    Ref<FXManager> _hitFeedback;
    Vector3 _recoilForce = Vector3::One;
    BulletTracerType _bulletTracerType{};
    float _autoShootAngleMultiplier = 1;
    Ref<WeaponAudioPlayer> weaponAudioPlayer;
    Ref<Engine::Camera> _weaponCamera;
    HeadBob _headBob;
    std::vector<ArmInfo> _armInfos;

    Ref<PlayerController> _player;
    Ref<PlayerArmsModel> _playerArms;
    Ref<Engine::Animator> _animator;
    Ref<WeaponData> _weaponData;
    Ref<FXManager> _hitFeedbackManager;
    bool _useLight = false;
    bool _useParticle = false;
    float _fireRate = 1;
    int _clipSize = 0;
    /// Makes the reload clip last as long as the reload does.
    float _reloadSpeed = 1;
    bool _reloading = false;
    int _bullets = 0;
    int _bulletsLoaded = 0;
};

/// The first-person view of a cone weapon: a jet instead of a tracer.
class ConstantLocalWeapon final : public LocalWeapon {
    ENGINE_COMPONENT(ConstantLocalWeapon)

private:
    void LocalShootFX(bool reload, Vector3 hitPoint) override;

    Ref<Engine::ParticleSystem> _particleFeedback;
};
