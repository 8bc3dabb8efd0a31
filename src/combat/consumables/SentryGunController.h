#pragma once
#include "combat/consumables/DeployedConsumable.h"
#include "core/AnimationEvents.h"

namespace Engine {
class AnimationClip;
class Animator;
class LineRenderer;
class ParticleSystem;
struct RayHit;
} // namespace Engine
class Damageable;
class SentryGunPropAudioPlayer;

/// Receives the events of a sentry gun's unfolding.
class SentryGunPropAnimationEvents final : public Engine::Component {
    ENGINE_COMPONENT(SentryGunPropAnimationEvents)

public:
    AnimationAction unfold;

    void PropEv(const std::string& animationName);
};

/// A turret. It unfolds, then turns toward the farthest enemy in sight and fires. Its health drains only once it is up.
class SentryGunController final : public DeployedConsumable {
    ENGINE_COMPONENT(SentryGunController)

public:
    void OnFrame() override;
    void WriteSyncState(Engine::NetworkWriter& writer, bool initial) override;
    void ReadSyncState(Engine::NetworkReader& reader, bool initial) override;

private:
    void Act() override;
    void SetupVisual() override;

    void BuildUp();
    void SeekTarget();
    void FollowAndShoot();
    void PerformShoot();
    void Hurt(Damageable& victim, bool onHead) const;
    Vector3 WayTo(const PlayerController& enemy) const;
    std::optional<Engine::RayHit> CastFromHead(Vector3 direction) const;
    /// Whether the first thing in that direction can be hurt.
    bool HasLineOfFire(Vector3 direction) const;
    void TurnToward(Vector3 direction) const;

    void UpdateLaser();
    void RpcDisableBaseAnimator();
    void RpcFiredWeapon(Vector3 hitPoint);
    Routine ShootFX();

    /// Shots a second.
    float _fireRate = 1;
    float _range = 30;
    /// Degrees a second.
    float _maxRotationSpeed = 40;
    /// How far from its heading it notices an enemy, and how near to it one must be before it fires; in degrees.
    float _viewAngle = 180;
    float _shootAngleThreshold = 0;
    /// How fast a client's head follows the server's.
    float _interpolationSpeed = 0;
    /// The head.
    Ref<Engine::SceneObject> _rotationAxis;
    /// Its points are in its own space, along z.
    Ref<Engine::LineRenderer> _laser;
    Ref<Engine::Material> _laserAlly, _laserEnemy;
    Ref<Engine::SceneObject> _hitEffect;
    Ref<Engine::SceneObject> _shootFirePlane;
    Ref<Engine::ParticleSystem> _highMuzzle;
    Ref<Engine::Animator> _baseAnimator, _shootAniamator;
    Ref<Engine::AnimationClip> _buildingUpClip;
    Ref<SentryGunPropAnimationEvents> baseAnimationEvents;
    Ref<SentryGunPropAudioPlayer> audioPlayer;

    float _delayShotTimer = 0;
    bool _canShoot = false;
    float _shootTimer = 0;
    Ref<PlayerController> _target;
    /// On clients: the head's local rotation on the server.
    Quaternion _targetRotation;
};
