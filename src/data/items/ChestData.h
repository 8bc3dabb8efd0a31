#pragma once
#include "data/InjectReceiver.h"
#include "data/items/ItemData.h"

class ChestDataItem;

/// What a chest holds in one league, or at one level of the clan chest. Quantities are expected numbers of cards.
struct ChestRewards {
    DESCRIBED(ChestRewards)

    int league = 0, level = 0;
    int minSoft = 0, maxSoft = 0;
    float softDropRate = 0;
    int minHard = 0, maxHard = 0;
    float hardDropRate = 0;
    float weaponsQuantity = 0, charactersQuantity = 0, consumablesQuantity = 0;
    int weaponsStacks = 0, charactersStacks = 0, consumablesStacks = 0;
    float commonQuantity = 0, rareQuantity = 0, epicQuantity = 0, legendaryQuantity = 0;
    int commonStacks = 0, rareStacks = 0, epicStacks = 0, legendaryStacks = 0;

    float GetQuantityByRarity(Rarity rarity) const;
    int GetMinQuantityByRarity(Rarity rarity) const;
    int GetMaxQuantityByRarity(Rarity rarity) const;
    int GetStacksByRarity(Rarity rarity) const;
    /// Over all rarities.
    int GetMinQuantity() const;
    int GetMaxQuantity() const;
    int MinWeaponsQuantity() const { return static_cast<int>(weaponsQuantity); }
    int MinCharactersQuantity() const { return static_cast<int>(charactersQuantity); }
    int MinConsumablesQuantity() const { return static_cast<int>(consumablesQuantity); }
};

/// A chest's calibration record.
struct ChestInfo {
    DESCRIBED(ChestInfo)

    /// Internal, not localised.
    std::string name;
    ChestType type = ChestType::Unknown;
    /// Seconds: a slot chest's wait, or the time between two daily or free chests.
    int unlockTime = 0;
    /// Daily and free chests; the VIP switch allows one more.
    int maxAccumulated = 0;
    /// What opens one daily chest, or the quest chest.
    int unlockPoints = 0;
    /// Row i serves league i, or level i of a clan chest.
    std::vector<ChestRewards> items;
};

class ChestData final : public ItemData, public InjectReceiver<ChestInfo> {
    DESCRIBED(ChestData)

public:
    using Item = ChestDataItem;
    using ChestInfo = ::ChestInfo;
    using ChestRewards = ::ChestRewards;
    using ChestType = ::ChestType;

    Ref<Engine::SceneObject> ChestModel() const { return _chestModel; }
    /// A copy of the chest's model placed, shown, at the middle of slot; empty when the chest has no model.
    Ref<Engine::SceneObject> PlaceModel(Ref<Engine::SceneObject> slot) const;

private:
    Ref<Engine::SceneObject> _chestModel;
};
