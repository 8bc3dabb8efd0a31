#pragma once
#include "combat/ultimates/StickingMissile.h"
#include "engine/math/Curve.h"

namespace Engine {
class Renderer;
}

/// A thrown proximity bomb. It blinks ever faster, and explodes when an enemy enters its trigger or its time is up.
class CardController final : public StickingMissile {
    ENGINE_COMPONENT(CardController)

public:
    /// Raised with authority only: an enemy has set it off; it has exploded, for whatever reason.
    Event<Ref<CardController>> EventTriggered, EventDestroyed;

    void Setup(PlayerController& caster, Vector3 direction, float explodeTime);
    /// Its age in seconds.
    float ExplodeTimer() const { return _explodeTimer; }

    void OnPhysicsStep() override;
    void OnTriggerEntered(Engine::Collider& other) override;
    void OnDestroyed() override;
    void WriteSyncState(Engine::NetworkWriter& writer, bool initial) override;
    void ReadSyncState(Engine::NetworkReader& reader, bool initial) override;

private:
    void Explode();
    void CalculateDamage();
    void Blink();
    Routine PingAlert();
    void SetAlert(float brightness);

    Ref<Engine::SceneObject> _card, _explosion;
    Ref<Engine::Renderer> _alertRenderer;
    /// The seconds between blinks, from its throw at 0 to the age of 15 seconds at 1.
    Curve _cicleSpeed;
    float _emissiveMax = 1;

    float _lifetime = 0;
    float _explodeTimer = 0;
    /// A blink is due at 1.
    float _alertTimer = 0;
};
