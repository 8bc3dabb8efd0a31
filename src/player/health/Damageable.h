#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/SceneEvent.h"
#include "presentation/effects/FXHitMaterial.h"

class Health;
namespace Engine {
class Collider;
class NetworkIdentity;
} // namespace Engine

/// The amount, the attacker, the push, and whether the head was hit.
using MyEvent = SceneEvent<float, Ref<Engine::NetworkIdentity>, Vector3, bool>;

/// Receives the hits on a player or a deployable, and is listed with the match while it is enabled. In content:
///     Damageable: {event: {target: ., call: Health.TakeDamage}, colliders: [$HitBox]}
class Damageable final : public Engine::Component {
    ENGINE_COMPONENT(Damageable)

public:
    /// The attacker is a player, or something with an `Owner`.
    void TakeDamage(float amount, Ref<Engine::NetworkIdentity> attacker, Vector3 push, bool headShot = false) {
        _event.Raise(amount, attacker, push, headShot);
    }
    /// Alive, and with a collider outside the hit layer of the team that is to be spared.
    bool CanReceiveHit(int sparedLayer) const;
    const std::vector<Ref<Engine::Collider>>& Colliders() const { return _colliders; }

    FXHitMaterial FxHifMaterial() const { return _fxHifMaterial; }
    void SetFxHifMaterial(FXHitMaterial material) { _fxHifMaterial = material; }
    FXHitMaterial HeadshotFxHifMaterial() const { return _headshotFxHifMaterial; }
    void SetHeadshotFxHifMaterial(FXHitMaterial material) { _headshotFxHifMaterial = material; }

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    MyEvent _event;
    std::vector<Ref<Engine::Collider>> _colliders;
    FXHitMaterial _fxHifMaterial = FXHitMaterial::Untagged;
    FXHitMaterial _headshotFxHifMaterial = FXHitMaterial::HeadShot;

    Ref<Health> _health;
};
