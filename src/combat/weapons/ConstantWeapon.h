#pragma once
#include "combat/weapons/WholeClipWeapon.h"

namespace Engine {
class Collider;
}

/// Hits everything in sight inside a cone. It has no head shots and charges no ultimate.
class ConstantWeapon final : public WholeClipWeapon {
    ENGINE_COMPONENT(ConstantWeapon)

private:
    void Shoot(const UserInput& input) override;
    /// The target's centre is ahead and in range, and its side nearest to the line of aim is inside the cone.
    bool IsInCone(const Engine::Collider& target) const;
    void HitIfInSight(const Engine::Collider& target) const;
};
