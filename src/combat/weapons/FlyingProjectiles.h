#pragma once
#include "base/Ref.h"

#include <vector>

class Projectile;

/// The projectiles that one weapon, or one view of it, has in the air.
class FlyingProjectiles {
public:
    void Add(Ref<Projectile> projectile) { _projectiles.push_back(projectile); }
    /// Removes the projectile of that id and leaves its blast in its place. False when there is none.
    bool End(int id);
    /// Removes them all without a trace.
    void Discard();

private:
    std::vector<Ref<Projectile>> _projectiles;
};
