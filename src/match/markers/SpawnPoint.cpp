/*
 * Describes the team and slot by which SpawnPoints groups and sorts.
 */
#include "match/markers/SpawnPoint.h"

#include "base/Fields.h"

DESCRIBE(SpawnPoint, FIELDS(_team, _slot))
