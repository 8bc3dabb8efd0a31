/*
 * Describes the consumable records and computes a consumable's stats from its base values and part
 * levels. ReceiveData links the upgrade tracks before storing the record, and
 * ComputeConsumableParams later sums over those stored tracks.
 */
#include "data/items/ConsumableData.h"

#include "data/DefinitionFields.h"
#include "data/items/FieldSum.h"

// FieldSum walks this list, so a stat left out of it would keep the left operand's value when two
// records are added.
DESCRIBE(ConsumableParams, FIELDS(duration, matchMaxAmount, spawnMaxAmount, hp, damage, damageReduction))
DESCRIBE(ConsumableUpgradeLevel, FIELD_AS(gain, "partParams"))
DESCRIBE(ConsumablePart, FIELDS(levels))
DESCRIBE(ConsumableInfo, FIELDS(name, rarity, unlockedLeague, baseParams, partUpgrades),
         MARKED("Viewer:DictionaryViewer", partUpgrades))
DESCRIBE(ConsumableData,
         FIELDS(_offensive, _upperThrow, _delayTime, _ultOffset, _consumableTemplateName, _consumableRemoteTemplateName,
                _consumableLocalTemplateName, _storeConsumableTemplateName, _iconColor, _botBehaviour),
         OPTIONAL(_storeIcon))

ConsumableParams ConsumableParams::operator+(const ConsumableParams& other) const {
    return FieldSum(*this, other);
}

void ConsumableData::ReceiveData(ConsumableInfo data) {
    // Linking comes before the move below, which hands the record's contents over.
    Upgrades::Link(data.partUpgrades, GetUniqueId());
    InjectReceiver::ReceiveData(std::move(data));
}

ConsumableParams ConsumableData::ComputeConsumableParams(const PartLevels<ConsumablePartIdentifier>& parts) const {
    return HasInfo() ? Upgrades::Sum(Info().baseParams, Info().partUpgrades, parts) : ConsumableParams{};
}
