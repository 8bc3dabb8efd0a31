/*
 * Refuses hits on the dead or on a spared team, and keeps the match's list of damageables in step
 * with the enabled state; whether it lives is read from the Health fetched at creation.
 */
#include "player/health/Damageable.h"

#include "base/Fields.h"
#include "engine/physics/Collider.h"
#include "match/manager/MatchManager.h"
#include "player/health/Health.h"

#include <algorithm>

DESCRIBE(Damageable, FIELDS(_event, _colliders, _fxHifMaterial, _headshotFxHifMaterial))

bool Damageable::CanReceiveHit(int sparedLayer) const {
    return _health->IsAlive() && std::ranges::any_of(_colliders, [&](Ref<Engine::Collider> hitBox) {
               // One collider on another layer is enough; an empty list gives false.
               return hitBox->Layer() != sparedLayer;
           });
}

void Damageable::OnCreated() {
    _health = GetComponent<Health>();
}

void Damageable::OnEnabled() {
    if (MatchManager::IsValid()) MatchManager::Instance()->RegisterDamageable(this);
}

void Damageable::OnDisabled() {
    if (MatchManager::IsValid()) MatchManager::Instance()->UnregisterDamageable(this);
}
