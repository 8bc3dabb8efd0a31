/*
 * Describes the map's kill height, which is -20 by default.
 */
#include "match/markers/LevelGlobals.h"

#include "base/Fields.h"

DESCRIBE(LevelGlobals, FIELDS(_killHeight))
