#pragma once
#include "combat/consumables/ThrownConsumable.h"

/// Explodes when its lifetime is over, or earlier as its mode says.
class HandGrenadeController final : public ThrownConsumable {
    ENGINE_COMPONENT(HandGrenadeController)

public:
    enum class Mode { ExplodeOnContact, ExplodeOnEnemy, TimerOnly };

    void OnPhysicsStep() override;

private:
    void OnStruck(const Engine::Contact& contact) override;
    void WillDestroy(bool isQuitting) override;

    Mode _explodeMode = Mode::ExplodeOnContact;
    /// How near an enemy sets it off, in that mode.
    float _detonationRadius = 2;
    float _areaDamageRadius = 8;
    Ref<Engine::SceneObject> _explosion;
};
ENUM_NAMES(HandGrenadeController::Mode, ExplodeOnContact, ExplodeOnEnemy, TimerOnly)
