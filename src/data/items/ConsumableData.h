#pragma once
#include "data/InjectReceiver.h"
#include "data/items/ItemData.h"
#include "data/items/UpgradeStep.h"

class ConsumableDataItem;

struct ConsumableParams {
    DESCRIBED(ConsumableParams)

    /// Seconds.
    float duration = 0;
    /// Travels in the data; nothing reads it.
    int matchMaxAmount = 0;
    /// Uses for each life.
    int spawnMaxAmount = 0;
    /// A deployed object's health, a shield's pool or the health restored.
    float hp = 0;
    float damage = 0;
    /// The share of each hit that a shield takes.
    float damageReduction = 0;

    ConsumableParams operator+(const ConsumableParams& other) const;
};

struct ConsumableUpgradeLevel final : UpgradeStepOf<ConsumablePartIdentifier, ConsumableParams> {
    DESCRIBED(ConsumableUpgradeLevel)
};

struct ConsumablePart : UpgradeTrack<ConsumableUpgradeLevel> {
    DESCRIBED(ConsumablePart)
};

/// A consumable's calibration record.
struct ConsumableInfo {
    DESCRIBED(ConsumableInfo)

    /// Internal, not localised.
    std::string name;
    Rarity rarity = Rarity::common;
    int unlockedLeague = 0;
    ConsumableParams baseParams;
    PartUpgrades<ConsumablePart> partUpgrades;
};

/// A power-up: something thrown, deployed or applied to oneself.
class ConsumableData final : public CollectibleItemData, public InjectReceiver<ConsumableInfo> {
    DESCRIBED(ConsumableData)

public:
    using Item = ConsumableDataItem;
    using ConsumableInfo = ::ConsumableInfo;
    using ConsumablePart = ::ConsumablePart;
    using UpgradeLevel = ConsumableUpgradeLevel;
    using ConsumableParams = ::ConsumableParams;
    using ConsumablePartIdentifier = ::ConsumablePartIdentifier;

    enum class ConsumableBotBehaviour {
        handGrenade,
        medKit,
        molotov,
        sentryGun,
        shield,
        speedBoost,
        instantHeal,
        halfShield
    };

    void ReceiveData(ConsumableInfo data) override;
    ::Rarity GetRarity() const override { return Info().rarity; }
    int UnlockedLeague() const override { return Info().unlockedLeague; }

    ConsumableBotBehaviour BotBehaviour() const { return _botBehaviour; }
    bool Offensive() const { return _offensive; }
    bool UpperThrow() const { return _upperThrow; }
    /// Seconds from a use to its effect.
    float DelayTime() const { return _delayTime; }
    float UltimateOffset() const { return _ultOffset; }
    Color IconColor() const { return _iconColor; }
    Ref<Engine::Sprite> StoreIcon() const { return _storeIcon ? _storeIcon : Icon(); }

    /// The networked object, the view that others see, and the first-person view.
    Ref<Engine::SceneObject> ConsumableTemplate() const { return FindTemplate(_consumableTemplateName); }
    Ref<Engine::SceneObject> ConsumableRemoteTemplate() const { return FindTemplate(_consumableRemoteTemplateName); }
    Ref<Engine::SceneObject> ConsumableLocalTemplate() const { return FindTemplate(_consumableLocalTemplateName); }
    Ref<Engine::SceneObject> StoreConsumableTemplate() const { return FindTemplate(_storeConsumableTemplateName); }

    std::vector<ConsumablePartIdentifier> GetSupportedParts() const { return Upgrades::PartsOf(Info().partUpgrades); }
    /// All zero before the first injection.
    ConsumableParams ComputeConsumableParams(const PartLevels<ConsumablePartIdentifier>& parts) const;

private:
    Ref<Engine::Sprite> _storeIcon;
    bool _offensive = false;
    bool _upperThrow = false;
    float _delayTime = 1;
    float _ultOffset = 20;
    std::string _consumableTemplateName, _consumableRemoteTemplateName, _consumableLocalTemplateName;
    std::string _storeConsumableTemplateName;
    Color _iconColor{0, 0, 0, 0};
    ConsumableBotBehaviour _botBehaviour = ConsumableBotBehaviour::handGrenade;
};

ENUM_NAMES(ConsumableData::ConsumableBotBehaviour, handGrenade, medKit, molotov, sentryGun, shield, speedBoost,
           instantHeal, halfShield)
