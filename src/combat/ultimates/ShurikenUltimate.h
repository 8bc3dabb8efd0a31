#pragma once
#include "combat/ultimates/StickingMissile.h"
#include "combat/ultimates/Ultimate.h"

class SimpleRotator;

/// A blade that hurts the first enemy it touches, with its body or with its wider trigger.
class Shuriken final : public StickingMissile {
    ENGINE_COMPONENT(Shuriken)

public:
    void Init(PlayerController& player, Vector3 direction);

    void OnCreated() override;
    void OnPhysicsStep() override;
    void OnTriggerEntered(Engine::Collider& other) override;
    void WriteSyncState(Engine::NetworkWriter& writer, bool initial) override;
    void ReadSyncState(Engine::NetworkReader& reader, bool initial) override;

private:
    void Struck(Ref<Damageable> target) override;
    void Stick(Vector3 position) override;

    Ref<SimpleRotator> _simpleRotator;
    /// The model. It appears once the blade has left the thrower's face.
    Ref<Engine::SceneObject> _shuriken;

    float _sizeTimer = 0;
    /// Whom it has stuck in, and hurt.
    Ref<Damageable> _struck;
};

/// For the hero's duration, throws fans of blades.
class ShurikenUltimate final : public Ultimate {
    ENGINE_COMPONENT(ShurikenUltimate)

public:
    void UpdateUltimate() override;
    void Activate() override;

private:
    Routine ThrowDelayed();
    Vector3 ScatteredAim(int sector) const;

    float _startDelay = 0;
    float _throwinterval = 0.5f;
    Ref<Shuriken> _shurikenTemplate;
    int _amountPerThrow = 5;
    /// From edge to edge, in degrees.
    float _horizontalSpread = 20, _verticalSpread = 5;

    /// When the arm starts its next swing.
    float _throwTime = 0;
};
