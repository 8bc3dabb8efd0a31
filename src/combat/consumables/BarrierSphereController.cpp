/*
 * Runs a hit-point pool as the lifetime: ComputeLifeTime returns its remaining share, so hits and
 * the steady drain in Act both bring the end nearer. Initialize, on the authority, subscribes to
 * the caster's damage and lowers what the caster receives; Shutdown puts the multiplier back. The
 * copies shown to others subscribe separately, just to pulse the sphere.
 */
#include "combat/consumables/BarrierSphereController.h"

#include "base/Fields.h"
#include "data/items/ConsumableDataItem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Time.h"
#include "player/controller/PlayerController.h"
#include "player/health/Health.h"
#include "presentation/audio/ConsumablePropAudio.h"

DESCRIBE(BarrierSphereController, FIELDS(_shield3rd, _shieldMat, _offset, audioPlayer))

namespace {
constexpr float PulseSeconds = 0.2f;
}

void BarrierSphereController::Initialize(const ConsumableDataItem& item, PlayerController& caster) {
    AttachedConsumable::Initialize(item, caster);
    const ConsumableParams& params = item.CurrentAttributes();
    totalHp = currentHp = params.hp;
    protectionLevel = params.damageReduction;
    // Spreads the whole pool over the duration: 100 points, 10 seconds and a step of 0.02 give 0.2
    // a step.
    subtractHealthPerTick = totalHp / params.duration * Engine::Time::PhysicsStepLength;
    caster.GetHealth()->OnDamageTaken.Add(this, &BarrierSphereController::OnPlayerDamageTaken);
    caster.GetHealth()->SetReceiveDamageMultiplier(1 - protectionLevel);
}

void BarrierSphereController::OnPlayerDamageTaken(Vector3, float, float damagePower, float) {
    // With a protectionLevel of 0.3, a damagePower of 50 costs the pool 15. The pool may drop
    // below zero here; ComputeLifeTime clamps the share to 0, and the next step ends it.
    currentHp -= protectionLevel * damagePower;
}

void BarrierSphereController::Act(PlayerController& caster) {
    caster.SetHitFXMaterial(FXHitMaterial::Metal);
    currentHp -= subtractHealthPerTick;
}

void BarrierSphereController::Shutdown() {
    if (const Ref<PlayerController> caster = GetOwner()) caster->GetHealth()->SetReceiveDamageMultiplier(1);
}

void BarrierSphereController::WillDestroy(bool isQuitting) {
    AttachedConsumable::WillDestroy(isQuitting);
    const Ref<PlayerController> caster = isQuitting ? nullptr : GetOwner();
    if (!caster) return;
    if (!caster->IsSafeRespawn()) caster->SetHitFXMaterial(FXHitMaterial::Blood);
    if (IsShown()) audioPlayer->WearOff();
}

void BarrierSphereController::ShowToOthers(PlayerController& caster) {
    _shield3rd->SetActive(true);
    caster.GetHealth()->OnDamageTaken.Add(this, &BarrierSphereController::PerformShieldHit);
}

Routine BarrierSphereController::ShieldHit() {
    _shieldMat->Overrides().SetFloat("_OffsetAmount", _offset.y);
    co_await Seconds{PulseSeconds};
    _shieldMat->Overrides().SetFloat("_OffsetAmount", _offset.x);
}
