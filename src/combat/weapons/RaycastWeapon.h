#pragma once
#include "combat/weapons/Weapon.h"
#include "core/SynchronizedRandom.h"
#include "presentation/effects/FXHitMaterial.h"

class Damageable;

/// A gun whose bullets arrive at once. Offline and on a predicting client their spread comes from the input's random
/// stream; the match server draws it from a stream of its own, which no client can choose or foresee, so that a client
/// cannot pick the ticks whose shots fly straight. The client's own tracers are then only close to the server's.
class RaycastWeapon final : public Weapon {
    ENGINE_COMPONENT(RaycastWeapon)

public:
    /// Moves `value` toward `whenMoving` at a run and toward 0 at a walk; between the two speeds it stays.
    static float FollowMovement(float value, float whenMoving, float speed);

    void UpdateShooting(const UserInput& input) override;
    void ManualReload() override;
    /// Only a reload by the round can be cancelled, and it keeps the rounds loaded so far.
    void CancelReload() override;
    void ReloadFinished() override;

    void OnCreated() override;

private:
    /// What the bullets of one shot did.
    struct Shot {
        /// Of the last bullet that hit a target, else of the first.
        std::optional<Vector3> point;
        Vector3 normal = Vector3::Up;
        FXHitMaterial surface = FXHitMaterial::Untagged;
        Ref<Damageable> target;
        /// Once set, it holds for the later bullets too.
        bool headShot = false;
        float totalDamage = 0;
    };

    bool HasShotDelayPassed() const;
    void Shoot(const UserInput& input);
    void TraceBullet(Vector3 direction, bool isFirst, Shot& shot) const;
    float DamageFactor() const;
    void Report(const Shot& shot) const;
    void ShowImpact(const Shot& shot, FXHitMaterial material) const;
    void CreditHit(const Shot& shot) const;

    void ResumeReloadByTheRound();
    void AdvanceReload();
    /// The reload timer's value at which that round of this reload goes in.
    float GetTimeForBullet(int index) const;
    void ForgetReload();

    /// The match server's, seeded at its first shot.
    std::optional<SynchronizedRandom> _serverSpread;
    /// Degrees.
    float _movingSpreadFactor = 0;
    double _lastTimeShot = 0;
    /// The ammunition and the timer with which a reload by the round began.
    int _startReloadClip = 0;
    float _startReloadTimer = 0;
    /// Seconds of reload for each second of its animation.
    float _ratioAnim = 0;
};
