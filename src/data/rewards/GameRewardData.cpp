/*
 * Describes `reward` as the info record's one field; the definition itself lists none.
 */
#include "data/rewards/GameRewardData.h"

#include "base/Fields.h"

DESCRIBE(GameRewardInfo, FIELDS(reward))
DESCRIBE(GameRewardData)
