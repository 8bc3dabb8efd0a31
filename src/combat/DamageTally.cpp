/*
 * Merges repeated hits into one running sum per target, then reports and clears the sums at a
 * fixed interval.
 */
#include "combat/DamageTally.h"

#include "engine/scene/Time.h"
#include "player/controller/PlayerController.h"
#include "player/health/Damageable.h"

#include <algorithm>

void DamageTally::Add(Ref<Damageable> target, float amount) {
    const auto entry = std::ranges::find_if(_damages, [&](const auto& each) { return each.first == target; });
    if (entry == _damages.end())
        _damages.emplace_back(target, amount);
    else
        entry->second += amount;
}

void DamageTally::Step(Ref<PlayerController> owner, float fullDamage) {
    _showDamageTimer += Engine::Time::PhysicsStepLength;
    if (_showDamageTimer < ReportSeconds) return;
    _showDamageTimer = 0;
    // The list is emptied before the hits are reported, and sums whose owner or target is gone are
    // dropped. A sum of 50 against a `fullDamage` of 200 is reported with strength 0.25.
    for (const auto& [target, damage] : std::exchange(_damages, {}))
        if (owner && target)
            owner->ServerHitEnemy(damage, damage / fullDamage, target->GetObject().Position() + Vector3::Up);
}
