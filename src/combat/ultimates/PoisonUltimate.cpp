/*
 * Drops a gas cloud ahead of the hero and lets it grow by flood fill, hurting enemies who stand on
 * burning ground. Initialize comes before Spawn so that the first sync state carries the final
 * place. Spread runs on every copy and each builds its own fire; only the copy with authority
 * counts the lifetime, deals damage and removes the cloud.
 */
#include "combat/ultimates/PoisonUltimate.h"

#include "base/Fields.h"
#include "combat/Spawning.h"
#include "core/utils/TeamLayers.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Time.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"
#include "player/health/Damageable.h"
#include "presentation/audio/UltimatePropAudio.h"

using namespace Engine;

DESCRIBE(PoisonUltimate, FIELDS(_poisonGas))
DESCRIBE(PoisonGas, FIELDS(_grid, _flameGlow, audioPlayer, _positionOffset, _positionMask, _size, _updateStepDelay))

namespace {
constexpr float Step = Time::PhysicsStepLength;
// The same for every level of the hero.
constexpr float DamagePerSecond = 100;
constexpr float CloudSeconds = 30;
} // namespace

void PoisonUltimate::Fire() {
    const Ref<PoisonGas> gas = Instantiate(_poisonGas, GetObject().Position(), Quaternion::Identity);
    gas->Initialize(*_player, DamagePerSecond, CloudSeconds);
    gas->Spawn();
    MarkHud();
    StartRoutine(Recover(HudMark::Clear));
}

// ---- The cloud ----

void PoisonGas::Initialize(PlayerController& caster, float damage, float duration) {
    SetCaster(caster);
    AddOwner(CasterHero());
    UseProjectileLayer();
    FindGoodPos(caster);
    _damage = damage;
    _damagePerTick = damage * Step;
    _duration = duration;
}

void PoisonGas::FindGoodPos(const PlayerController& caster) {
    Spawning::PlaceAhead(GetObject(), caster, _positionOffset, _size, _positionMask);
}

void PoisonGas::OnPhysicsStep() {
    Spread();
    if (!_molotovFire || !HasAuthority()) return;
    _timer += Step;
    if (_timer < _duration) return Poison();
    ClearHudMarkEverywhere();
    Vanish();
}

void PoisonGas::Spread() {
    _updateStepTimer += Step;
    if (_updateStepTimer < _updateStepDelay) return;
    // Resetting to zero drops any overshoot. With a delay of 0.5 the fire is created at about 0.5
    // s and takes its first flood step at about 1 s.
    _updateStepTimer = 0;
    if (_molotovFire)
        _molotovFire->FloodFillStep();
    else
        CreateFire();
}

void PoisonGas::CreateFire() {
    Instantiate(_flameGlow, GetObject());
    _molotovFire.emplace(GetObject().Position(), _grid, audioPlayer, IsShown());
    _molotovFire->FloodFillStart();
}

void PoisonGas::Poison() {
    const int sparedLayer = Utils::GetTeamHitLayer(_casterTeam);
    const std::vector<Ref<Damageable>> targets = MatchManager::Instance()->Damageables();
    for (const Ref<Damageable> target : targets) {
        if (!target || !target->CanReceiveHit(sparedLayer)) continue;
        // Only the position of the target's object is tested, so a body that merely overlaps the
        // edge of the cloud is not hurt.
        if (!_molotovFire->IsOnFire(target->GetObject().Position())) continue;
        _damages.Add(target, _damagePerTick);
        target->TakeDamage(_damagePerTick, Identity(), Vector3::Zero);
    }
    // Damage lands in small ticks, which the tally gathers for the caster; the second argument is
    // what one target takes in a whole report interval.
    _damages.Step(_caster, _damage * DamageTally::ReportSeconds);
}

void PoisonGas::OnDestroyed() {
    // The fire is empty if the gas goes before its first spread step.
    if (_molotovFire && !World::IsQuitting()) _molotovFire->Clear();
}

void PoisonGas::WriteSyncState(NetworkWriter& writer, bool initial) {
    if (initial) writer.Write(GetObject().Position());
}

void PoisonGas::ReadSyncState(NetworkReader& reader, bool initial) {
    if (initial) GetObject().SetPosition(reader.Read<Vector3>());
}
