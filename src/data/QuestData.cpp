/*
 * Lists the quest fields and lets a slot be read whether or not its quest has a record.
 */
#include "data/QuestData.h"

#include "data/DefinitionFields.h"

DESCRIBE(QuestDynamicReward::Cards, FIELDS(quantity))
DESCRIBE(QuestDynamicReward, FIELDS(characters, weapons, consumables))
DESCRIBE(QuestInfo,
         FIELDS(name, type, subType, objective, headshot, weaponCategory, consumableOrUltimateID, targetCharID,
                ownCharID, reward, dynamicReward),
         MARKED("List", weaponCategory), MARKED("Viewer:EnumArrayViewer", weaponCategory))
DESCRIBE(QuestItemData, FIELDS(_title), OPTIONAL(_titleKey, _descriptionKey, _icon))
DESCRIBE(QuestData)

const QuestInfo& QuestDataItem::Info() const {
    // Static because Info returns a reference. Its objective of 0 keeps IsComplete false for such
    // a slot.
    static const QuestInfo waiting;
    return _data->HasInfo() ? _data->Info() : waiting;
}
