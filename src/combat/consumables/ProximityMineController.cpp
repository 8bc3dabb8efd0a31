/*
 * Puts the blast in WillDestroy, so that an enemy at the trigger, lost health and expiry all end
 * in the same explosion. The trigger itself merely calls End.
 */
#include "combat/consumables/ProximityMineController.h"

#include "base/Fields.h"
#include "core/utils/TeamLayers.h"
#include "engine/physics/Collider.h"

DESCRIBE(ProximityMineController, FIELDS(_radius, _trigger))

void ProximityMineController::Initialize(const ConsumableDataItem& item, PlayerController& caster) {
    DeployedConsumable::Initialize(item, caster);
    // The layer is set before the trigger wakes, so that it reports no contacts on a wrong one.
    _trigger->SetLayer(Utils::GetTeamProjectileLayer(GetTeam()));
    _trigger->SetActive(true);
}

void ProximityMineController::OnTriggerEntered(Engine::Collider& other) {
    if (HasAuthority() && EnemyMask().Contains(other.Layer())) End();
}

void ProximityMineController::WillDestroy(bool isQuitting) {
    if (!isQuitting && HasAuthority()) DealAreaDamage(_radius, MarkerRamp::Falloff);
    DeployedConsumable::WillDestroy(isQuitting);
}
