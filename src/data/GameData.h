/*
 * Holds the pictures, colours and text keys that menus need beside the game's rules. The private
 * lists are the asset's own described fields, while the `GameInfo` tables arrive separately
 * through `InjectReceiver` when calibration delivers them. Lookups by enumeration value search
 * small row lists, and a missing row either throws or gives null, depending on the method.
 */
#pragma once
#include "data/Definition.h"
#include "data/GameInfo.h"
#include "data/InjectReceiver.h"
#include "engine/math/Color.h"

// Used only inside `Ref` here, so a declaration is enough; the `.cpp` includes the full type.
class FlagData;
namespace Engine {
class Material;
}

/// The pictures, colours and names that go with the global tables, and the tables themselves as its `Info`.
class GameData final : public Engine::DataAsset, public InjectReceiver<GameInfo> {
    DESCRIBED(GameData)

public:
    using GameInfo = ::GameInfo;
    using GameClan = GameInfo::GameClan;
    using PlayerLevelInfo = GameInfo::PlayerLevelInfo;
    using PlayerRankInfo = GameInfo::PlayerRankInfo;

    struct WeaponCategoryLocalization {
        DESCRIBED(WeaponCategoryLocalization)
        WeaponCategory category = WeaponCategory::unknown;
        Ref<Vexlo::Modules::LocalizationKey> localizationKey;
        // Optional in the field table, so it can be empty although the row exists.
        Ref<Engine::Sprite> spriteIcon;
    };

    struct ClanMembership {
        DESCRIBED(ClanMembership)
        Seniority membershipLevel = Seniority::undefined;
        Ref<Vexlo::Modules::LocalizationKey> localizationKey;
    };

    // The look of one rarity, handed out by pointer as a whole row instead of through a getter for
    // each colour.
    struct RarityInfo {
        DESCRIBED(RarityInfo)
        Rarity rarity = Rarity::common;
        Ref<Vexlo::Modules::LocalizationKey> localizationKey;
        Color color, colorBg, colorBgInside, colorTagInside, colorTagOutline, colorText;
        Color colorGlow, colorGlowChestItem, colorTitle, colorTitleGlow;
        // Both are optional in the field table; check them before use.
        Ref<Engine::Material> material, materialGlowChestItem;
    };

    /// One for each rank.
    const std::vector<Ref<Engine::Sprite>>& RankingSprites() const { return _rankingSprites; }
    const std::vector<Ref<Engine::Sprite>>& ClanBadgeIconSprites() const { return _clanBadgeIconSprites; }
    const std::vector<Ref<FlagData>>& Countries() const { return _countries; }

    /// These throw for a value without an entry.
    Ref<Vexlo::Modules::LocalizationKey> GetWeaponCategoryLocalization(WeaponCategory category) const;
    // A row without an icon gives an empty reference; only a missing row throws.
    Ref<Engine::Sprite> GetCategorySprite(WeaponCategory category) const;
    Ref<Vexlo::Modules::LocalizationKey> GetClanMembershipLocalization(Seniority level) const;
    /// Null for a rarity without an entry.
    const RarityInfo* GetRarityInfo(Rarity rarity) const;

private:
    std::vector<Ref<Engine::Sprite>> _rankingSprites, _clanBadgeIconSprites;
    std::vector<Ref<FlagData>> _countries;
    // Add a row here for each new category that is looked up, or both category getters throw for
    // it.
    std::vector<WeaponCategoryLocalization> _weaponCategoryLocalization;
    std::vector<ClanMembership> _clanMembershipLocalization;
    // `GetRarityInfo` returns pointers into this vector, so its rows must not be added or removed
    // while one is held.
    std::vector<RarityInfo> _rarities;
};
