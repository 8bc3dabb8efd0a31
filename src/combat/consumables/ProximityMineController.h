#pragma once
#include "combat/consumables/DeployedConsumable.h"
#include "engine/physics/ContactListener.h"

/// Explodes when an enemy comes near, and also when it is shot down or runs out.
class ProximityMineController final : public DeployedConsumable, public Engine::ContactListener {
    ENGINE_COMPONENT(ProximityMineController)

public:
    void OnTriggerEntered(Engine::Collider& other) override;

private:
    void Initialize(const ConsumableDataItem& item, PlayerController& caster) override;
    void WillDestroy(bool isQuitting) override;

    /// Of the blast.
    float _radius = 5;
    /// It goes on the team's projectile layer, which meets the enemy's hit boxes and stops no shot.
    Ref<Engine::SceneObject> _trigger;
};
