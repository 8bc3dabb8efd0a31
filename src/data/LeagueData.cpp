/*
 * Lists the fields of the league's record and of its asset, where only the badge picture is
 * optional.
 */
#include "data/LeagueData.h"

#include "data/DefinitionFields.h"

DESCRIBE(LeagueInfo,
         FIELDS(league, requiredElo, demotedElo, victoryRewardSoft, visibleChests, seasonResetChest,
                respawnCooldownSeconds, respawnCostHC),
         MARKED("Viewer:UniqueIdViewer", seasonResetChest), MARKED("Viewer:UniqueIdArrayViewer", visibleChests))
DESCRIBE(LeagueData, FIELDS(_titleKey), OPTIONAL(_pictureBody))
