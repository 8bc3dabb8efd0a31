#include "combat/AreaBlast.h"

#include "engine/physics/Physics.h"
#include "player/health/Damageable.h"

#include <algorithm>

namespace AreaBlast {
namespace {
constexpr LayerMask Level = LayerMask::Of({0});
}

bool Reaches(Vector3 origin, const Engine::Collider& target, LayerMask enemyMask) {
    // A ray would miss the collider that it starts in.
    if (target.ClosestPoint(origin).IsNear(origin)) return true;
    // A hit box's object may stand at the feet, where the floor would be in the way.
    const Vector3 toTarget = target.WorldBounds().center - origin;
    const auto hit = Engine::Physics::CastRay(origin, toTarget, toTarget.Length(), enemyMask | Level);
    return hit && hit->collider == &target;
}

std::vector<Victim> FindVictims(Vector3 center, float radius, LayerMask enemyMask) {
    std::vector<Victim> victims;
    for (const Ref<Engine::Collider> collider : Engine::Physics::Overlapping(center, radius, enemyMask)) {
        const Ref<Damageable> damageable = collider->GetComponentInParents<Damageable>();
        if (!damageable || std::ranges::find(victims, damageable, &Victim::damageable) != victims.end()) continue;
        const float distance = Vector3::Distance(center, collider->GetObject().Position());
        if (distance < radius && Reaches(center, *collider, enemyMask))
            victims.push_back({damageable, distance, (radius - distance) / radius});
    }
    return victims;
}

float LinearDamage(float damage, float falloff) {
    return std::trunc(std::max(damage * falloff, 1.0f));
}

} // namespace AreaBlast
