/*
 * Takes only the id from the definition, which the header merely forward-declares.
 */
#include "data/items/BaseItem.h"

#include "data/Definition.h"

BaseItem::BaseItem(const Definition& definition) : _uniqueId(definition.GetUniqueId()) {}
