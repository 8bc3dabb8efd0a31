/*
 * Turns a thrown bottle into a burning patch. The authority decides the moment of the burst, from
 * a contact or from the air timer, and is alone in dealing damage. A filled _molotovFire means
 * that this copy has burst, and the code tests it to keep a second burst from happening. From then
 * on, physics steps grow the fire, and on the authority they also burn victims and gather their
 * damage for periodic reports.
 */
#include "combat/consumables/MolotovController.h"

#include "base/Fields.h"
#include "combat/Spawning.h"
#include "core/utils/TeamLayers.h"
#include "data/items/ConsumableDataItem.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Time.h"
#include "match/manager/MatchManager.h"
#include "player/health/Damageable.h"
#include "presentation/audio/ConsumablePropAudio.h"

using namespace Engine;

DESCRIBE(MolotovController, FIELDS(_fire, _explosion, _visual, audioPlayer))

namespace {
constexpr float Step = Time::PhysicsStepLength;
constexpr float ReportSeconds = 0.5f;
/// Each report earns the ultimate charge of this many physics steps.
constexpr float ChargeSteps = 2;
} // namespace

void MolotovController::Initialize(const ConsumableDataItem& item, PlayerController& caster) {
    ThrownConsumable::Initialize(item, caster);
    _airDuration = item.CurrentAttributes().duration / 2;
}

void MolotovController::OnStruck(const Contact&) {
    if (HasAuthority() && !_molotovFire) ServerExplode();
}

void MolotovController::ServerExplode() {
    if (IsShown()) return RpcExplodeNow(GetObject().Position());
    CreateFire();
    CallClients<&MolotovController::RpcExplodeNow>(GetObject().Position());
}

void MolotovController::RpcExplodeNow(Vector3 position) {
    // The burst can reach a copy both by call and through its first state; the second arrival must
    // not relight the fire.
    if (_molotovFire) return;
    // The move comes first, because CreateFire takes the object's position as the origin of the
    // grid.
    GetObject().SetPosition(position);
    audioPlayer->BottleBreak();
    CreateFire();
    _visual->SetActive(false);
    Spawning::Effect(_explosion, position);
}

void MolotovController::CreateFire() {
    _exploded = true;
    // The fire stays where it was lit, so the body must stop moving under physics too.
    _rigidBody->SetKinematic(true);
    _molotovFire.emplace(GetObject().Position(), _fire, audioPlayer, IsShown());
    if (!_molotovFire->FloodFillStart()) ReduceTime(1);
}

void MolotovController::OnPhysicsStep() {
    ThrownConsumable::OnPhysicsStep();
    if (HasAuthority() && !_molotovFire) {
        _airDuration -= Step;
        if (_airDuration < 0) ServerExplode();
    }
    if (!_molotovFire) return;
    _molotovFire->FloodFillStep();
    if (HasAuthority()) Burn();
}

void MolotovController::Burn() {
    // A local list, so that the loop is not disturbed if TakeDamage changes who is registered.
    const std::vector<Ref<Damageable>> damageables = MatchManager::Instance()->Damageables();
    for (const Ref<Damageable> each : damageables) {
        if (!each || !each->CanReceiveHit(Utils::GetTeamHitLayer(GetTeam()))) continue;
        if (!_molotovFire->IsOnFire(each->GetObject().Position())) continue;
        // _damage is per second: 20 with a step of 0.02 seconds takes 0.4 a step.
        each->TakeDamage(_damage * Step, Identity(), Vector3::Zero);
        _damages.FindOrAdd(each) += _damage * Step;
    }
    _showDamageTimer += Step;
    if (_showDamageTimer >= ReportSeconds) ReportBurns();
}

void MolotovController::ReportBurns() {
    _showDamageTimer = 0;
    // The second argument is the share of the interval spent in the fire. With _damage 20 a full
    // half second deals 10, and 10 / (20 * 0.5) gives 1; a victim who burned for half of it gives
    // 0.5.
    for (const auto& [victim, damage] : _damages)
        if (victim)
            ReportHit(damage, damage / (_damage * ReportSeconds), MarkerPosition(*victim),
                      ChargeSteps * Step * _ultOffset);
    _damages.clear();
}

void MolotovController::WillDestroy(bool isQuitting) {
    // Flames and their sound go with the scene.
    if (!isQuitting && _molotovFire) _molotovFire->Clear();
}

void MolotovController::WriteLaunchState(NetworkWriter& writer) const {
    writer.Write(_exploded);
}

void MolotovController::ReadLaunchState(NetworkReader& reader) {
    _exploded = reader.ReadBool();
}

void MolotovController::ReadSyncState(NetworkReader& reader, bool initial) {
    ThrownConsumable::ReadSyncState(reader, initial);
    // The base must read first, since _exploded is tested here. Later states skip this, as the
    // burst then comes by its own call.
    if (initial && _exploded) RpcExplodeNow(GetObject().Position());
}
