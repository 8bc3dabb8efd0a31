/*
 * Defines a character as an asset with two sources of data: its own fields, such as hit boxes,
 * pictures and template names, and a calibration record that arrives through ReceiveData.
 * GetRarity, UnlockedLeague and GetSupportedParts read the record and throw until it has arrived,
 * so check HasInfo first where that is possible. A player's actual values come from
 * ComputeCharacterParams, which combines the record's base values with the levels of the parts.
 */
#pragma once
#include "data/InjectReceiver.h"
#include "data/items/ItemData.h"
#include "data/items/UpgradeStep.h"
#include "engine/math/Vector.h"

class CharacterDataItem;
class UltimateData;

// Serves both for base values and for computed totals.
struct CharacterParams {
    DESCRIBED(CharacterParams)

    float moveSpeed = 0, moveAcceleration = 0;
    float meleeDamage = 0;
    /// Seconds.
    float ultimateCooldown = 0;
    /// These two travel in the data; nothing reads them.
    float hpToActivate = 0;
    int damage = 0;
    int hp = 0;
    /// Of the ultimate; `speedMultiplier` is the hero's pace while it runs.
    float duration = 0, skillDamage = 0, skillRange = 0, speedMultiplier = 0;

    // Unset fields are 0 and so add nothing: hp 100 plus a set of values with only hp 20 gives hp
    // 120 and leaves the other fields alone.
    CharacterParams operator+(const CharacterParams& other) const;
};

struct CharacterUpgradeLevel final : UpgradeStepOf<CharacterPartIdentifier, CharacterParams> {
    DESCRIBED(CharacterUpgradeLevel)
};

struct CharacterPart : UpgradeTrack<CharacterUpgradeLevel> {
    DESCRIBED(CharacterPart)
};

/// A character's calibration record.
struct CharacterInfo {
    DESCRIBED(CharacterInfo)

    /// Internal, not localised.
    std::string name;
    Rarity rarity = Rarity::common;
    int unlockedLeague = 0;
    /// A primary weapon of this category deals more damage in the character's hands.
    WeaponCategory synergyCategory = WeaponCategory::unknown;
    CharacterParams baseParams;
    // GetSupportedParts derives its answer from this, so the record decides which parts a
    // character has.
    PartUpgrades<CharacterPart> partUpgrades;
};

// A new injection replaces the whole record but leaves the private fields below as they are.
class CharacterData final : public CollectibleItemData, public InjectReceiver<CharacterInfo> {
    DESCRIBED(CharacterData)

public:
    using Item = CharacterDataItem;
    using CharacterInfo = ::CharacterInfo;
    using CharacterPart = ::CharacterPart;
    using UpgradeLevel = CharacterUpgradeLevel;
    using CharacterParams = ::CharacterParams;
    using CharacterPartIdentifier = ::CharacterPartIdentifier;

    enum class Category { regular, heavy, light };
    enum class CharacterBotBehaviour { hero0, hero1, hero2, hero3, hero4, hero5, hero6, hero7, hero8 };

    struct CharacterOffsets {
        DESCRIBED(CharacterOffsets)
        Vector3 bodyHitBoxCenter{}, bodyHitBoxSize{}, headHitBoxCenter{}, headHitBoxSize{}, aimAxisHeight{};
    };

    // Overridden so that the part upgrades are linked to this asset's id before the record is
    // stored.
    void ReceiveData(CharacterInfo data) override;
    ::Rarity GetRarity() const override { return Info().rarity; }
    int UnlockedLeague() const override { return Info().unlockedLeague; }

    Category CharacterCategory() const { return _category; }
    CharacterBotBehaviour BotBehaviour() const { return _botBehaviour; }
    Ref<UltimateData> Ultimate() const { return _ultimate; }
    const CharacterOffsets& Offsets() const { return _characterOffest; }
    // The large picture is optional in the data, so the ordinary icon stands in for it.
    Ref<Engine::Sprite> BigIcon() const { return _bigIcon ? _bigIcon : Icon(); }
    /// Frames that show the ultimate.
    const std::vector<Ref<Engine::Sprite>>& UltimateGif() const { return _ultimateGif; }

    Ref<Engine::SceneObject> HomePreviewTemplate() const { return FindTemplate(_homePreviewTemplateName); }
    /// The body.
    Ref<Engine::SceneObject> SkinTemplate() const { return FindTemplate(_skinName); }
    Ref<Engine::SceneObject> ArmsTemplate() const { return FindTemplate(_armsName); }
    /// The object that carries the arms' visual data.
    Ref<Engine::SceneObject> ArmsVisualData() const { return FindTemplate(_armsVisualName); }
    Ref<Engine::SceneObject> AudioTemplate() const { return FindTemplate(_audioTemplateName); }

    std::vector<CharacterPartIdentifier> GetSupportedParts() const { return Upgrades::PartsOf(Info().partUpgrades); }
    /// All zero before the first injection.
    CharacterParams ComputeCharacterParams(const PartLevels<CharacterPartIdentifier>& parts) const;

private:
    Category _category = Category::regular;
    Ref<UltimateData> _ultimate;
    // The member's spelling is repeated in the DESCRIBE list of the .cpp, so change both together.
    CharacterOffsets _characterOffest;
    Ref<Engine::Sprite> _bigIcon;
    std::vector<Ref<Engine::Sprite>> _ultimateGif;
    // Held as names, not references; each template getter passes its own to FindTemplate when
    // called.
    std::string _homePreviewTemplateName, _skinName, _armsName, _armsVisualName, _audioTemplateName;
    CharacterBotBehaviour _botBehaviour = CharacterBotBehaviour::hero0;
};

// Repeats the enumerators declared in the class; one added there belongs here too.
ENUM_NAMES(CharacterData::Category, regular, heavy, light)
ENUM_NAMES(CharacterData::CharacterBotBehaviour, hero0, hero1, hero2, hero3, hero4, hero5, hero6, hero7, hero8)
