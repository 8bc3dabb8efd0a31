/*
 * Lists the fields of the offer records, from a single trigger up to the whole store record, so a
 * field added to one of the structs needs an entry in its list here to be described.
 */
#include "data/store/StoreData.h"

#include "base/Fields.h"

DESCRIBE(StoreInfo::TriggerInfo,
         FIELDS(type, totalBattleCount, unlockedTier, league, weaponId, characterId, characterUnlockIndex))
DESCRIBE(StoreInfo::OneTimeTriggerInfo, FIELDS(packId, timeout, triggerStart, triggerEnd),
         MARKED("Viewer:UniqueIdViewer", packId))
DESCRIBE(StoreInfo::RecurringTriggerInfo, FIELDS(type, lowCurrency))
DESCRIBE(StoreInfo::RecurringTriggerInfos, FIELDS(packId, frequency, triggerStart, triggerEnd),
         MARKED("Viewer:UniqueIdViewer", packId))
DESCRIBE(StoreInfo::OneTimeInfo, FIELDS(triggers))
DESCRIBE(StoreInfo::RecurringInfo, FIELDS(triggers))
DESCRIBE(StoreInfo::OffersInfo, FIELDS(oneTime, recurring))
DESCRIBE(StoreInfo, FIELDS(offers))
DESCRIBE(StoreData)
