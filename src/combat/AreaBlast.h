#pragma once
#include "base/Ref.h"
#include "engine/math/Vector.h"
#include "engine/scene/Layers.h"

#include <vector>

namespace Engine {
class Collider;
}
class Damageable;

/// The rules that explosions share. Each explosion deals its own damage and gives its own feedback.
namespace AreaBlast {

struct Victim {
    /// Dealing damage can destroy the victims that come later, so test it.
    Ref<Damageable> damageable;
    /// From the centre to the object of the collider that was reached.
    float distance = 0;
    /// 1 at the centre, 0 at the rim.
    float falloff = 0;
};

/// Whether a ray from `origin` reaches `target` before the level or anything else on `enemyMask`.
bool Reaches(Vector3 origin, const Engine::Collider& target, LayerMask enemyMask);

/// Each damageable on `enemyMask` that lies within the radius and in sight of the centre, once.
std::vector<Victim> FindVictims(Vector3 center, float radius, LayerMask enemyMask);

/// That share of the damage, in whole points and at least one.
float LinearDamage(float damage, float falloff);

} // namespace AreaBlast
