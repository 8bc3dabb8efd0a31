#pragma once
#include "combat/ultimates/TeamMasks.h"
#include "combat/ultimates/WindUpUltimate.h"
#include "engine/math/Curve.h"

namespace Engine {
class Collider;
}

/// An ultimate that strikes the enemies within the hero's range all at once, the nearer the harder.
class BlowUltimate : public WindUpUltimate {
    ENGINE_COMPONENT(BlowUltimate)

protected:
    void Strike(Vector3 origin);

    /// Whether the blow's shape takes in this point.
    virtual bool Covers(Vector3 /*point*/) const { return true; }
    virtual Vector3 PushAlong(Vector3 /*direction*/) const { return Vector3::Zero; }

private:
    bool IsSheltered(Vector3 origin, const Engine::Collider& target, LayerMask enemyMask) const;

    TeamMasks _masks;
    bool _hitThroughWalls = false;
    /// The share of the damage, from the origin at 0 to the edge of the range at 1.
    Curve _damageCurve;
};
