/*
 * Describes the component to the engine, with no fields or methods listed.
 */
#include "store/PartListItem.h"

#include "base/Fields.h"

DESCRIBE(PartListItem)
