/*
 * Describes the area's size, 10 by 6 by 10 by default.
 */
#include "match/markers/DominationObjective.h"

#include "base/Fields.h"

DESCRIBE(DominationObjective, FIELDS(_size))
