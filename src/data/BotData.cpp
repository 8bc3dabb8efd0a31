/*
 * Registers the field tables of the bots' calibration record and finds the equipment row for an
 * Elo.
 */
#include "data/BotData.h"

#include "base/Fields.h"

DESCRIBE(BotInfo::BotProfile, FIELDS(id, level))
DESCRIBE(BotInfo::AiSettings, FIELDS(requiredElo, aimOscillationAmplitude, aimSpeed, botFireShootTime, botFireWaitTime,
                                     viewAngle, useUltimateChance))
DESCRIBE(BotInfo::EquipmentSettings, FIELDS(requiredElo, weaponLevelMin, weaponLevelMax, characterLevelMin,
                                            characterLevelMax, consumableLevelMin, consumableLevelMax))
DESCRIBE(BotInfo, FIELDS(profile, behaviour, equipment, useConsumableChances),
         MARKED("Viewer:DictionaryViewer", useConsumableChances))
DESCRIBE(BotData)

int BotInfo::RowForElo(int matchElo) const {
    // Walks back from the end: with thresholds 0, 500 and 1000, an Elo of 700 passes row 2 and
    // stops at row 1. An empty list starts at -1.
    int row = static_cast<int>(equipment.size()) - 1;
    while (row >= 0 && equipment[static_cast<size_t>(row)].requiredElo > matchElo) --row;
    return row;
}
