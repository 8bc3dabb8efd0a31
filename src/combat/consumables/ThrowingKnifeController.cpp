/*
 * Records what the knife strikes and puts off the damage until the knife is destroyed. OnStruck
 * stores the victim and the contact point and plays the effect, and WillDestroy, with authority,
 * turns that record into damage and then sends clients the final position.
 */
#include "combat/consumables/ThrowingKnifeController.h"

#include "base/Fields.h"
#include "core/utils/TeamLayers.h"
#include "engine/physics/Collider.h"
#include "player/controller/PlayerController.h"
#include "player/health/Damageable.h"
#include "presentation/effects/FXManager.h"

DESCRIBE(ThrowingKnifeController, FIELDS(_hitFeedback))

Vector3 ThrowingKnifeController::LaunchSpin(const PlayerController& caster) const {
    return caster.GetObject().Right() * SpinSpeed;
}

void ThrowingKnifeController::WriteLaunchState(Engine::NetworkWriter& writer) const {
    writer.Write(GetObject().Forward());
}

// Only the forward direction travels, so LookRotation rebuilds the pose without any roll about
// that axis.
void ThrowingKnifeController::ReadLaunchState(Engine::NetworkReader& reader) {
    Vector3 forward;
    reader.Read(forward);
    GetObject().SetRotation(Quaternion::LookRotation(forward));
}

void ThrowingKnifeController::SetupVisual() {
    _hitFeedbackManager = Engine::Instantiate(_hitFeedback, GetObject());
}

void ThrowingKnifeController::OnStruck(const Engine::Contact& contact) {
    // It flies on for a step, and a wall behind its victim must not undo the hit.
    if (_damageableHit) return;
    // A surface without a Damageable leaves this empty, so a later contact can still find a victim
    // and overwrite the point.
    _damageableHit = contact.collider->GetComponentInParents<Damageable>();
    _hitPos = contact.point;
    const FXHitMaterial material =
        _damageableHit ? FXHitMaterial::Blood : FXManager::MaterialOfTag(contact.object->Tag());
    if (_hitFeedbackManager) _hitFeedbackManager->Hit(contact.point, contact.normal, material);
    ReduceTime(1);
}

void ThrowingKnifeController::WillDestroy(bool isQuitting) {
    if (isQuitting || !HasAuthority()) return;
    CalculateDamage();
    CallClients<&ThrownConsumable::RpcForcePosition>(GetObject().Position());
}

void ThrowingKnifeController::CalculateDamage() const {
    // The team is tested here and not at contact, so a struck teammate shows blood but takes no
    // damage.
    if (!_damageableHit || !_damageableHit->CanReceiveHit(Utils::GetTeamHitLayer(GetTeam()))) return;
    _damageableHit->TakeDamage(_damage, Identity(), Vector3::Zero);
    ReportHit(_damage, 1, _hitPos, _ultOffset);
}
