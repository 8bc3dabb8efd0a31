/*
 * Turns the chosen trigger into a spent timer: a contact or a nearby enemy calls ReduceTime, and
 * the next physics step ends the grenade. The blast happens in WillDestroy, where the authority
 * deals the damage and the copies on screen show the explosion.
 */
#include "combat/consumables/HandGrenadeController.h"

#include "base/Fields.h"
#include "combat/Spawning.h"
#include "engine/physics/Physics.h"

DESCRIBE(HandGrenadeController, FIELDS(_explodeMode, _detonationRadius, _areaDamageRadius, _explosion))

void HandGrenadeController::OnPhysicsStep() {
    ThrownConsumable::OnPhysicsStep();
    if (HasAuthority() && _explodeMode == Mode::ExplodeOnEnemy &&
        !Engine::Physics::Overlapping(GetObject().Position(), _detonationRadius, EnemyMask()).empty())
        ReduceTime(1);
}

void HandGrenadeController::OnStruck(const Engine::Contact&) {
    if (_explodeMode == Mode::ExplodeOnContact) ReduceTime(1);
}

void HandGrenadeController::WillDestroy(bool isQuitting) {
    if (isQuitting) return;
    if (HasAuthority()) DealAreaDamage(_areaDamageRadius, MarkerRamp::Radius);
    CallClients<&ThrownConsumable::RpcForcePosition>(GetObject().Position());
    if (IsShown()) Spawning::Effect(_explosion, GetObject().Position());
}
