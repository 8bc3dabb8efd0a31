/*
 * Checks and applies the opening of a bundle, working directly on the amounts held by the item
 * definitions.
 */
#include "store/StoreItemPackData.h"

#include "data/DefinitionFields.h"

#include <algorithm>

DESCRIBE(StoreItemPackData::PackItem::PackItemUpgrade, FIELDS(name, level))
DESCRIBE(StoreItemPackData::PackItem, FIELDS(item, amount, upgrades))
DESCRIBE(StoreItemPackData, FIELDS(_titleKey, _items), OPTIONAL(_picture, _pictureModel))

bool StoreItemPackData::ContainsItemOfType(const TypeInfo& type) const {
    return std::ranges::any_of(_items, [&](const PackItem& entry) { return &entry.item->Type() == &type; });
}

bool StoreItemPackData::CanOpen() const {
    return std::ranges::all_of(_items, [](const PackItem& entry) { return entry.item->CanAdd(entry.amount); });
}

void StoreItemPackData::Open(int quantity) {
    // Each pack reads the amount anew, so it sees what earlier packs added. With an amount of 5
    // and an excess of 2, the item grows by 3.
    for (int pack = 0; pack < quantity; ++pack)
        for (const auto& [item, amount, upgrades] : _items)
            item->SetAmount(item->Amount() + (amount - item->Excess(amount)));
}
