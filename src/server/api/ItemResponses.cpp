/*
 * Lists the fields of the item and loadout answers for their conversion.
 */
#include "server/api/ItemResponses.h"

#include "base/Fields.h"
#include "data/items/ItemKinds.h"

namespace HandlerResponses {

// Derived records list just the members they add; inherited ones stand in the base record's own
// list, here and for OwnedItem below.
DESCRIBE(OwnedItemMetadata, FIELDS(isEquipped, isOwned, isNew))
DESCRIBE(WeaponMetadata, FIELDS(parts, prestige, skins))
DESCRIBE(CharacterMetadata, FIELDS(parts))
DESCRIBE(ConsumableMetadata, FIELDS(parts))

DESCRIBE(OwnedItem, FIELDS(itemId, quantity))
DESCRIBE(WeaponResponse, FIELDS(metadata))
DESCRIBE(CharacterResponse, FIELDS(metadata))
DESCRIBE(ConsumableResponse, FIELDS(metadata))

DESCRIBE(LoadoutResponse, FIELDS(character, weapons, consumables))
DESCRIBE(AutoEquipLoadoutResponse, FIELDS(loadout))

} // namespace HandlerResponses
