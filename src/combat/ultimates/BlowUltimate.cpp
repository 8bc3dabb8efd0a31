/*
 * Finds the enemy colliders around a point and hurts each target by its distance, scaled by a
 * curve. Strike gathers and filters them, asking the subclass's Covers for the shape and PushAlong
 * for the push, and IsSheltered for cover.
 */
#include "combat/ultimates/BlowUltimate.h"

#include "base/Fields.h"
#include "data/items/CharacterData.h"
#include "engine/physics/Physics.h"
#include "player/controller/PlayerController.h"
#include "player/health/Damageable.h"

using namespace Engine;

DESCRIBE(BlowUltimate, FIELDS(_masks, _hitThroughWalls, _damageCurve))

namespace {
constexpr float MarkerHeight = 1.5f;
}

void BlowUltimate::Strike(Vector3 origin) {
    const LayerMask enemyMask = _masks.EnemiesOf(_player->GetTeam());
    const float range = Attributes().skillRange;
    const float damage = Attributes().skillDamage;
    const float edgeShare = _damageCurve.Evaluate(1);
    for (const Ref<Collider> collider : Physics::Overlapping(origin, range, enemyMask)) {
        // The body stands for the whole player.
        if (!collider || collider->Tag() == "Head") continue;
        const Ref<Damageable> target = collider->GetComponentInParents<Damageable>();
        const Vector3 point = collider->GetObject().Position();
        const float distance = Vector3::Distance(origin, point);
        // An overlapping collider can have its centre beyond the range, so distance is tested
        // again, which also keeps the curve's input below 1.
        if (!target || distance >= range || !Covers(point) || IsSheltered(origin, *collider, enemyMask)) continue;

        // At 5 m of a 10 m range the curve is read at 0.5; a share of 0.6 there makes 60 of 100
        // damage.
        const float amount = damage * _damageCurve.Evaluate(distance / range);
        const Vector3 marker = target->GetObject().Position() + Vector3::Up * MarkerHeight;
        target->TakeDamage(amount, _player->Identity(), PushAlong((point - origin).Normalized()));
        _player->ServerHitEnemy(amount, (amount - edgeShare) / (damage - edgeShare), marker);
    }
}

bool BlowUltimate::IsSheltered(Vector3 origin, const Collider& target, LayerMask enemyMask) const {
    if (_hitThroughWalls) return false;
    const Vector3 toTarget = target.GetObject().Position() - origin;
    const auto hit = Physics::CastRay(origin, toTarget, toTarget.Length(), enemyMask | TeamMasks::Level);
    // The mask includes enemies, so another enemy's collider in the way shelters the target just
    // as a wall does. A ray that meets nothing leaves it exposed.
    return hit && hit->collider != &target;
}
