/*
 * Keeps the object on its caster and picks one of two presentations. Each step the base class
 * updates the lifetime first; then, with authority, a missing or dead caster ends it, and
 * otherwise Act runs. PerformSetLocalLook decides whether this copy belongs to the person at this
 * machine, and _isLocalPlayer remembers the choice so that the finish undoes the matching effect.
 */
#include "combat/consumables/AttachedConsumable.h"

#include "base/Fields.h"
#include "engine/render/ParticleSystem.h"
#include "player/controller/PlayerController.h"

using namespace Engine;

DESCRIBE(AttachedConsumable, OPTIONAL(_particle))

namespace {
constexpr float LingerSeconds = 1;
}

void AttachedConsumable::Initialize(const ConsumableDataItem&, PlayerController& caster) {
    GetObject().SetPosition(caster.GetObject().Position());
}

void AttachedConsumable::OnPhysicsStep() {
    ConsumableControllerBase::OnPhysicsStep();
    if (!HasAuthority()) return;
    const Ref<PlayerController> caster = GetOwner();
    // The base step may have ended it already: End ignores a second call, and the Timer test keeps
    // Act from running on that last step.
    if (!caster || !caster->IsAlive())
        End();
    else if (Timer() > 0)
        Act(*caster);
}

void AttachedConsumable::OnLateFrame() {
    if (const Ref<PlayerController> caster = GetOwner()) GetObject().SetPosition(caster->GetObject().Position());
    // ShowToOthers takes the particles out of this object's tree, so they no longer move with it
    // and must be placed by hand.
    if (_particle) _particle->GetObject().SetPosition(GetObject().Position());
}

void AttachedConsumable::PerformSetLocalLook() {
    const Ref<PlayerController> caster = GetOwner();
    if (!caster) return;
    _isLocalPlayer = caster->IsLocalHuman();
    if (_isLocalPlayer)
        ShowToCaster(*caster);
    else
        ShowToOthers(*caster);
}

void AttachedConsumable::ShowToCaster(PlayerController&) {
    SetScreenEffect(true);
}

void AttachedConsumable::ShowToOthers(PlayerController&) {
    if (!_particle) return;
    // Out of this object's tree, it can outlive it.
    _particle->GetObject().SetParent(nullptr);
    _particle->Play();
}

void AttachedConsumable::SetScreenEffect(bool shown) const {
    ScreenEffectShown.Raise(GetScreenEffect(), shown);
}

void AttachedConsumable::WillDestroy(bool isQuitting) {
    if (!isQuitting) PerformFinishFieldEffect();
}

void AttachedConsumable::PerformFinishFieldEffect() {
    if (_isLocalPlayer) SetScreenEffect(false);
    if (!_particle) return;
    _particle->Stop();
    Destroy(_particle->GetObject(), LingerSeconds);
}
