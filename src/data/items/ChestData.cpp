/*
 * Ties the chest records to their described fields, puts a chest's model into a scene slot and
 * reads card counts by rarity. Expected counts may be fractional, so the minimum and maximum
 * methods round them down and up to whole cards. The totals are built from those rounded values,
 * one rarity at a time.
 */
#include "data/items/ChestData.h"

#include "data/DefinitionFields.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

DESCRIBE(ChestRewards, FIELDS(league, level, minSoft, maxSoft, softDropRate, minHard, maxHard, hardDropRate,
                              weaponsQuantity, weaponsStacks, charactersQuantity, charactersStacks, consumablesQuantity,
                              consumablesStacks, commonQuantity, commonStacks, rareQuantity, rareStacks, epicQuantity,
                              epicStacks, legendaryQuantity, legendaryStacks))
DESCRIBE(ChestInfo, FIELDS(name, type, unlockTime, maxAccumulated, unlockPoints, items))
DESCRIBE(ChestData, OPTIONAL(_chestModel), MARKED("ForDrawing", _chestModel))

Ref<Engine::SceneObject> ChestData::PlaceModel(Ref<Engine::SceneObject> slot) const {
    if (!_chestModel) return nullptr;
    const Ref<Engine::SceneObject> model = Engine::Instantiate(_chestModel, slot);
    model->SetActive(true);
    // Zero is relative to the slot, so an offset saved with the model does not shift it off the
    // slot's middle.
    model->SetLocalPosition({});
    return model;
}

float ChestRewards::GetQuantityByRarity(Rarity rarity) const {
    switch (rarity) {
    case Rarity::common: return commonQuantity;
    case Rarity::rare: return rareQuantity;
    case Rarity::epic: return epicQuantity;
    case Rarity::legendary: return legendaryQuantity;
    }
    // Reached only by a value outside the four rarities, which then counts as no cards.
    return 0;
}

int ChestRewards::GetStacksByRarity(Rarity rarity) const {
    switch (rarity) {
    case Rarity::common: return commonStacks;
    case Rarity::rare: return rareStacks;
    case Rarity::epic: return epicStacks;
    case Rarity::legendary: return legendaryStacks;
    }
    return 0;
}

// An expected 2.5 cards gives 2 here and 3 from GetMaxQuantityByRarity; a whole number gives the
// same result from both.
int ChestRewards::GetMinQuantityByRarity(Rarity rarity) const {
    return static_cast<int>(std::floor(GetQuantityByRarity(rarity)));
}

int ChestRewards::GetMaxQuantityByRarity(Rarity rarity) const {
    return static_cast<int>(std::ceil(GetQuantityByRarity(rarity)));
}

// Rounding comes before adding, so the bounds can be wider than the rounded total: 1.5 common and
// 0.5 rare cards give 1 here and 3 from GetMaxQuantity, though 2 are expected.
int ChestRewards::GetMinQuantity() const {
    int cards = 0;
    for (const Rarity rarity : EnumValues<Rarity>()) cards += GetMinQuantityByRarity(rarity);
    return cards;
}

int ChestRewards::GetMaxQuantity() const {
    int cards = 0;
    for (const Rarity rarity : EnumValues<Rarity>()) cards += GetMaxQuantityByRarity(rarity);
    return cards;
}
