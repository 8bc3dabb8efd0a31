/*
 * Stores the player, their network identity and the item id together; `owner` must not be null.
 */
#include "player/health/Owner.h"

#include "base/Fields.h"
#include "player/controller/PlayerController.h"

DESCRIBE(Owner, ADDED_BY_CODE)

void Owner::SetOwner(Ref<PlayerController> owner, UniqueId dataId) {
    _owner = owner;
    _ownerId = owner->Identity();
    _dataId = dataId;
}
