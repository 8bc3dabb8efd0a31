/*
 * Keeps a list of projectiles in flight, where leaving the list through `Remove` or `Discard` also
 * destroys the projectile.
 */
#include "combat/weapons/FlyingProjectiles.h"

#include "combat/weapons/Projectile.h"

#include <algorithm>

Ref<Projectile> FlyingProjectiles::Find(int id) const {
    // Entries can be empty, so each is tested before its id is read.
    const auto found =
        std::ranges::find_if(_projectiles, [id](Ref<Projectile> each) { return each && each->Id() == id; });
    return found == _projectiles.end() ? nullptr : *found;
}

bool FlyingProjectiles::Remove(Ref<Projectile> projectile) {
    if (!projectile || std::erase(_projectiles, projectile) == 0) return false;
    Engine::Destroy(projectile->GetObject());
    return true;
}

void FlyingProjectiles::Discard() {
    // The list is emptied first, so a `Remove` during the destruction finds nothing and cannot
    // disturb the loop.
    for (const Ref<Projectile> projectile : std::exchange(_projectiles, {}))
        if (projectile) Engine::Destroy(projectile->GetObject());
}
