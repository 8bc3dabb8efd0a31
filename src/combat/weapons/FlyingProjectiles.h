#pragma once
#include "base/Ref.h"

#include <vector>

class Projectile;

/// The projectiles that one weapon, or one view of it, has in the air.
class FlyingProjectiles {
public:
    void Add(Ref<Projectile> projectile) { _projectiles.push_back(projectile); }
    /// The first with that id; may be empty.
    Ref<Projectile> Find(int id) const;
    /// Destroys it. False when it is not among these, or no longer.
    bool Remove(Ref<Projectile> projectile);
    /// Destroys them all.
    void Discard();

private:
    std::vector<Ref<Projectile>> _projectiles;
};
