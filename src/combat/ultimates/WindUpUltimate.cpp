/*
 * Checks on each update whether the hero's duration has passed, then fires unless `HoldsFire`
 * delays it.
 */
#include "combat/ultimates/WindUpUltimate.h"

#include "base/Fields.h"
#include "data/items/CharacterData.h"

DESCRIBE(WindUpUltimate, void())

void WindUpUltimate::UpdateUltimate() {
    if (!IsRunningHere() || SecondsSinceStart() <= Attributes().duration || HoldsFire()) return;
    _isActive = false;
    AnnounceFired();
    Fire();
}
