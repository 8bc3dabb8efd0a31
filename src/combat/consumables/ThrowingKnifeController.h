#pragma once
#include "combat/consumables/ThrownConsumable.h"

class Damageable;
class FXManager;

/// Ends at the first thing that it touches, and hurts that if it is an enemy.
class ThrowingKnifeController final : public ThrownConsumable {
    ENGINE_COMPONENT(ThrowingKnifeController)

private:
    /// End over end.
    Vector3 LaunchSpin(const PlayerController& caster) const override;
    void SetupVisual() override;
    void OnStruck(const Engine::Contact& contact) override;
    /// The way it points, which it keeps as it tumbles.
    void WriteLaunchState(Engine::NetworkWriter& writer) const override;
    void ReadLaunchState(Engine::NetworkReader& reader) override;
    void WillDestroy(bool isQuitting) override;
    void CalculateDamage() const;

    Ref<FXManager> _hitFeedback;

    Ref<FXManager> _hitFeedbackManager;
    Ref<Damageable> _damageableHit;
    Vector3 _hitPos;
};
