/*
 * Uses the Health component as the lifetime. On the authority, Initialize places the object, sets
 * its health and works out the drain; each step reads the health share first and then lets Act
 * drain it, so shots and time shorten the same bar. Clients get the share through the sync state,
 * and the maximum health once, with the first one. Both sides set the hit layer themselves, since
 * it isn't part of that state.
 */
#include "combat/consumables/DeployedConsumable.h"

#include "base/Fields.h"
#include "combat/Spawning.h"
#include "core/utils/TeamLayers.h"
#include "data/items/ConsumableDataItem.h"
#include "data/user/PublicProfile.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Time.h"
#include "match/network/NetworkUserProfile.h"
#include "player/controller/PlayerController.h"
#include "player/health/Damageable.h"
#include "player/health/Health.h"

using namespace Engine;

DESCRIBE(DeployedConsumable,
         FIELDS(_positionOffset, _positionMask, _size, _meshes, _allyMat, _enemyMat, _autoAim, _autoShoot, _explosion))

void DeployedConsumable::OnCreated() {
    ConsumableControllerBase::OnCreated();
    _health = GetComponent<Health>();
}

void DeployedConsumable::Initialize(const ConsumableDataItem& item, PlayerController& caster) {
    FindGoodPos(caster);
    const ConsumableParams& params = item.CurrentAttributes();
    _health->SetMaxHealth(params.hp);
    // 300 health over 30 seconds with a step of 0.02 drains 0.2 a step.
    _subtractHealthPerTick = params.hp / params.duration * Time::PhysicsStepLength;
    UpdateMask();
}

void DeployedConsumable::FindGoodPos(const PlayerController& caster) {
    Spawning::PlaceAhead(GetObject(), caster, _positionOffset, _size, _positionMask);
}

void DeployedConsumable::UpdateMask() {
    const int layer = Utils::GetTeamHitLayer(GetTeam());
    GetObject().SetLayer(layer);
    for (const Ref<Collider> collider : GetComponent<Damageable>()->Colliders()) collider->GetObject().SetLayer(layer);
}

void DeployedConsumable::SetupVisual() {
    const bool isEnemy = !IsOnLocalTeam();
    // Clients don't run Initialize, so the layer is set here too; offline this merely repeats it.
    UpdateMask();
    for (const Ref<Renderer> mesh : _meshes) mesh->SetMaterial(isEnemy ? _enemyMat : _allyMat);
    _autoAim->SetActive(isEnemy);
    _autoShoot->SetActive(isEnemy);
    _health->SetIsEnemy(isEnemy);
    _health->SetOwnerVisual(GetObject());
    // A caster who has left can't be looked up, and the name and rank then stay unset.
    if (const Ref<PlayerController> owner = GetOwner()) {
        _health->SetNick(owner->UserProfile()->UserNick());
        _health->SetRank(owner->UserProfile()->publicProfile->rank);
    }
}

float DeployedConsumable::ComputeLifeTime() {
    // Replaces the countdown of the base class, so ReduceTime has no effect on this kind.
    return Math::Clamp01(_health->CurrentHealth() / _health->MaxHealth());
}

void DeployedConsumable::OnPhysicsStep() {
    ConsumableControllerBase::OnPhysicsStep();
    if (HasAuthority() && _health->IsAlive()) Act();
    if (IsShown()) Present();
}

void DeployedConsumable::Act() {
    _health->TakeDamage(_subtractHealthPerTick);
}

void DeployedConsumable::WillDestroy(bool isQuitting) {
    if (!isQuitting && IsShown()) Spawning::Effect(_explosion, GetObject().Position());
}

void DeployedConsumable::WriteSyncState(NetworkWriter& writer, bool initial) {
    ConsumableControllerBase::WriteSyncState(writer, initial);
    if (initial) writer.Write(_health->MaxHealth());
}

void DeployedConsumable::ReadSyncState(NetworkReader& reader, bool initial) {
    ConsumableControllerBase::ReadSyncState(reader, initial);
    if (!initial) return;
    const float maxHealth = reader.ReadFloat();
    _health->SetMaxHealth(maxHealth);
    // The base class has just read the share that Timer returns; 200 maximum health at 0.5 gives
    // 100.
    _health->SetCurrentHealth(maxHealth * Timer());
}
