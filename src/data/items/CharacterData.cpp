/*
 * Lists the character's fields and connects the asset to the Upgrades helpers: an incoming record
 * is linked to the asset's id, and later its base values and part upgrades are summed for given
 * part levels.
 */
#include "data/items/CharacterData.h"

#include "data/DefinitionFields.h"
#include "data/items/FieldSum.h"
#include "data/items/UltimateData.h"

DESCRIBE(CharacterParams, FIELDS(moveSpeed, moveAcceleration, meleeDamage, ultimateCooldown, hpToActivate, damage, hp,
                                 duration, skillDamage, skillRange, speedMultiplier))
DESCRIBE(CharacterUpgradeLevel, FIELD_AS(gain, "partParams"))
DESCRIBE(CharacterPart, FIELDS(levels))
DESCRIBE(CharacterInfo, FIELDS(name, rarity, unlockedLeague, synergyCategory, baseParams, partUpgrades),
         MARKED("Viewer:DictionaryViewer", partUpgrades))
DESCRIBE(CharacterData::CharacterOffsets,
         FIELDS(bodyHitBoxCenter, bodyHitBoxSize, headHitBoxCenter, headHitBoxSize, aimAxisHeight))
DESCRIBE(CharacterData,
         FIELDS(_category, _ultimate, _characterOffest, _ultimateGif, _homePreviewTemplateName, _skinName, _armsName,
                _armsVisualName, _audioTemplateName, _botBehaviour),
         OPTIONAL(_bigIcon))

CharacterParams CharacterParams::operator+(const CharacterParams& other) const {
    return FieldSum(*this, other);
}

void CharacterData::ReceiveData(CharacterInfo data) {
    // Must come before the base call, which moves the record away; after that Info() gives only
    // const access.
    Upgrades::Link(data.partUpgrades, GetUniqueId());
    InjectReceiver::ReceiveData(std::move(data));
}

CharacterParams CharacterData::ComputeCharacterParams(const PartLevels<CharacterPartIdentifier>& parts) const {
    // The check comes first because Info() throws while there is no record.
    return HasInfo() ? Upgrades::Sum(Info().baseParams, Info().partUpgrades, parts) : CharacterParams{};
}
