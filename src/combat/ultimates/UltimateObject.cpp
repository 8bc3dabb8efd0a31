/*
 * Gives the things that ultimates place in the world a shared link to their caster, damage with a
 * hit marker, HUD marks and an ending. `SetCaster` comes first, because the layer, the owner and
 * the marks use what it stores; on a client `FindCaster` does this later from the id. Id, team and
 * skill values are copies, so they remain when the caster is gone.
 */
#include "combat/ultimates/UltimateObject.h"

#include "base/Fields.h"
#include "combat/Spawning.h"
#include "combat/ultimates/UltimateManager.h"
#include "core/utils/TeamLayers.h"
#include "data/items/CharacterDataItem.h"
#include "engine/net/NetworkServer.h"
#include "engine/scene/FrameLoop.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"
#include "player/health/Damageable.h"
#include "player/health/Owner.h"

using namespace Engine;

DESCRIBE(UltimateObject, void())

void UltimateObject::Spawn() {
    NetworkServer::Main().Spawn(GetObject());
}

void UltimateObject::SetCaster(PlayerController& caster) {
    _caster = caster;
    _casterId = caster.NetworkObjectId();
    _casterTeam = caster.GetTeam();
    // A client keeps only the reference, the id and the team; its skill damage and range stay 0.
    if (!HasAuthority()) return;
    const CharacterParams& attributes = caster.CharacterItem()->CurrentAttributes();
    _skillDamage = attributes.skillDamage;
    _skillRange = attributes.skillRange;
}

// True only on the call that makes the link. Later calls return false while the caster exists, so
// one-time set-up can hang on the result.
bool UltimateObject::FindCaster() {
    const Ref<PlayerController> found = _caster ? nullptr : MatchManager::GetPlayerById(_casterId);
    if (found) SetCaster(*found);
    return static_cast<bool>(found);
}

void UltimateObject::AddOwner(UniqueId item) {
    GetObject().AddComponent<Owner>()->SetOwner(_caster, item);
}

UniqueId UltimateObject::CasterHero() const {
    return _caster->CharacterItem()->GetUniqueId();
}

void UltimateObject::UseProjectileLayer() {
    GetObject().SetLayer(Utils::GetTeamProjectileLayer(_casterTeam));
}

void UltimateObject::Hurt(Damageable& target, float amount, float ramp, float markerHeight) {
    // Worked out before the damage, so whatever that does to the target cannot move the marker.
    const Vector3 marker = target.GetObject().Position() + Vector3::Up * markerHeight;
    target.TakeDamage(amount, Identity(), Vector3::Zero);
    if (_caster) _caster->ServerHitEnemy(amount, ramp, marker);
}

void UltimateObject::ShowHudMark(bool shown) const {
    if (World::IsQuitting()) return;
    (shown ? UltimateManager::UltimateMarkStarted : UltimateManager::UltimateMarkEnded).Raise(_casterId);
}

void UltimateObject::ClearHudMarkEverywhere() const {
    // Goes through the caster's own manager, so nothing is sent once the caster is gone.
    if (_caster) _caster->GetUltimateManager()->EndUltimateLog(_casterId);
}

void UltimateObject::Vanish() {
    SetEnabled(false);
    Destroy(GetObject());
}

// Leaves nothing while the world is quitting, when destroy hooks run as well.
void UltimateObject::LeaveEffect(Ref<SceneObject> effect, Vector3 position) const {
    if (IsShown() && !World::IsQuitting()) Spawning::Effect(effect, position);
}
