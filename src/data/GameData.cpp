/*
 * Registers the field tables of the game's presentation data and looks up its rows by category,
 * seniority or rarity through `FindRow`, a linear search in which the first match counts.
 */
#include "data/GameData.h"

#include "data/DefinitionFields.h"
#include "data/FindRow.h"
#include "data/FlagData.h"
#include "engine/render/Material.h"

DESCRIBE(GameData::WeaponCategoryLocalization, FIELDS(category, localizationKey), OPTIONAL(spriteIcon))
DESCRIBE(GameData::ClanMembership, FIELDS(membershipLevel, localizationKey))
DESCRIBE(GameData::RarityInfo,
         FIELDS(rarity, localizationKey, color, colorBg, colorBgInside, colorTagInside, colorTagOutline, colorText,
                colorGlow, colorGlowChestItem, colorTitle, colorTitleGlow),
         OPTIONAL(material, materialGlowChestItem))
DESCRIBE(GameData, FIELDS(_rankingSprites, _clanBadgeIconSprites, _countries, _weaponCategoryLocalization,
                          _clanMembershipLocalization, _rarities))

Ref<Vexlo::Modules::LocalizationKey> GameData::GetWeaponCategoryLocalization(WeaponCategory category) const {
    // `FindRow` answers null for a category without a row, and `Require` turns that into an
    // exception before `localizationKey` is read.
    return Require(FindRow(_weaponCategoryLocalization, &WeaponCategoryLocalization::category, category))
        .localizationKey;
}

Ref<Engine::Sprite> GameData::GetCategorySprite(WeaponCategory category) const {
    // Reads the same table as the name, so one row per category serves both.
    return Require(FindRow(_weaponCategoryLocalization, &WeaponCategoryLocalization::category, category)).spriteIcon;
}

Ref<Vexlo::Modules::LocalizationKey> GameData::GetClanMembershipLocalization(Seniority level) const {
    return Require(FindRow(_clanMembershipLocalization, &ClanMembership::membershipLevel, level)).localizationKey;
}

const GameData::RarityInfo* GameData::GetRarityInfo(Rarity rarity) const {
    // The pointer leads into `_rarities`, so it is valid only while that vector is unchanged.
    // Callers must check it for null.
    return FindRow(_rarities, &RarityInfo::rarity, rarity);
}
