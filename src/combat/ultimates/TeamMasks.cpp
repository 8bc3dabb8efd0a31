/*
 * Lists both team masks as the described fields of TeamMasks.
 */
#include "combat/ultimates/TeamMasks.h"

#include "base/Fields.h"

DESCRIBE(TeamMasks, FIELDS(_teamAMask, _teamBMask))
