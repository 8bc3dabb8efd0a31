/*
 * Carries a consumable from activation to removal. On the authority, Activate copies the item's
 * values, and each physics step recomputes the life share, marks it for sending and calls End at
 * zero. End runs Shutdown and destroys the object, which leads to WillDestroy on the copy being
 * removed. Clients don't count down: they take owner, team and item from the first sync state and
 * the share from every one.
 */
#include "combat/consumables/ConsumableControllerBase.h"

#include "base/Fields.h"
#include "combat/AreaBlast.h"
#include "combat/consumables/GameConsumableManager.h"
#include "core/utils/TeamLayers.h"
#include "data/items/ConsumableDataItem.h"
#include "engine/net/Messages.h"
#include "engine/scene/Time.h"
#include "match/TeamUtils.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"
#include "player/health/Damageable.h"

using namespace Engine;

DESCRIBE(ConsumableControllerBase, FIELDS(_isTrackable), PROPERTIES(Timer, OwnerId))

void ConsumableControllerBase::OnCreated() {
    _isSinglePlayer = MatchManager::IsSinglePlayer();
}

void ConsumableControllerBase::Activate(const ConsumableDataItem& item, PlayerController& caster) {
    _owner = caster;
    _ownerId = caster.NetworkObjectId();
    _team = caster.GetTeam();
    _consumableId = item.GetUniqueId();
    _timer = _totalTime = item.CurrentAttributes().duration;
    _damage = item.CurrentAttributes().damage;
    _ultOffset = item.Data()->UltimateOffset();
    // Last, because subclasses rely on the fields above; DeployedConsumable, for one, picks its
    // hit layer from the team.
    Initialize(item, caster);
}

void ConsumableControllerBase::OnStarted() {
    if (const auto manager = GameConsumableManager::Instance()) manager->RegisterActiveConsumable(*this);
    if (IsShown()) SetupVisual();
}

Ref<PlayerController> ConsumableControllerBase::GetOwner() const {
    // Clients receive just the id, so the caster is looked up on first need and kept. A failed
    // lookup is tried again on the next call.
    if (!_owner) _owner = MatchManager::GetPlayerById(_ownerId);
    return _owner;
}

bool ConsumableControllerBase::IsOnLocalTeam() const {
    return _team == MatchManager::Instance()->LocalPlayerTeam();
}

void ConsumableControllerBase::OnPhysicsStep() {
    if (!HasAuthority()) return;
    _lifeShare = ComputeLifeTime();
    // The share is sent whole, not as a change, so the next update makes up for one lost on the
    // unreliable channel.
    MarkDirty();
    CheckTimeout();
}

float ConsumableControllerBase::ComputeLifeTime() {
    _timer -= Time::PhysicsStepLength;
    // With 5 of 10 seconds left this gives 0.5. A zero duration is already below zero after the
    // subtraction, so the division isn't reached.
    return _timer > 0 ? Math::Clamp01(_timer / _totalTime) : 0;
}

void ConsumableControllerBase::End() {
    if (std::exchange(_timeout, true)) return;
    Shutdown();
    Destroy(GetObject());
}

void ConsumableControllerBase::OnDestroyed() {
    // An ordinary end on the authority goes through End, which sets _timeout. Without that flag
    // the object is going with its scene, and subclasses must not start effects or deal damage.
    const bool goesWithScene = HasAuthority() && !_timeout;
    WillDestroy(_isQuiting || goesWithScene);
    if (const auto manager = GameConsumableManager::Instance()) manager->UnregisterActiveConsumable(*this);
}

void ConsumableControllerBase::ReportHit(float damage, float damageRamp, Vector3 position, float charge) const {
    const Ref<PlayerController> owner = GetOwner();
    if (!owner) return;
    owner->ServerHitEnemy(damage, damageRamp, position);
    owner->OffsetUltimate(WeaponCategory::unknown, charge);
}

LayerMask ConsumableControllerBase::EnemyMask() const {
    return LayerMask::Of({Utils::GetTeamHitLayer(TeamUtils::GetEnemy(_team))});
}

Vector3 ConsumableControllerBase::MarkerPosition(const Damageable& victim) {
    return victim.GetObject().Position() + Vector3::Up;
}

void ConsumableControllerBase::DealAreaDamage(float radius, MarkerRamp ramp) const {
    for (const AreaBlast::Victim& victim : AreaBlast::FindVictims(GetObject().Position(), radius, EnemyMask())) {
        if (!victim.damageable) continue;
        const float amount = AreaBlast::LinearDamage(_damage, victim.falloff);
        const Vector3 marker = MarkerPosition(*victim.damageable);
        victim.damageable->TakeDamage(amount, Identity(), Vector3::Zero);
        ReportHit(amount, ramp == MarkerRamp::Radius ? radius : victim.falloff, marker, victim.falloff * _ultOffset);
    }
}

void ConsumableControllerBase::WriteSyncState(NetworkWriter& writer, bool initial) {
    if (initial) writer.Write(_consumableId, Engine::NetworkId{_ownerId}, _team == Team::A);
    writer.Write(_lifeShare);
}

void ConsumableControllerBase::ReadSyncState(NetworkReader& reader, bool initial) {
    if (initial) {
        reader.Read(_consumableId);
        _ownerId = reader.ReadPacked();
        _team = reader.ReadBool() ? Team::A : Team::B;
    }
    reader.Read(_lifeShare);
}
