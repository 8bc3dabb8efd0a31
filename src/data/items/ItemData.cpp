/*
 * Keeps an amount on the item definition, announces its changes and looks up the starting level by
 * rarity.
 */
#include "data/items/ItemData.h"

#include "data/DefinitionFields.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"

DESCRIBE(ItemData, FIELDS(_titleKey), OPTIONAL(_icon, _inGameIcon))
DESCRIBE(CollectibleItemData, FIELDS(_description, _storePreviewTemplateName), OPTIONAL(_descriptionKey))
DESCRIBE(CurrencyItemData, FIELDS(_uiColor))
DESCRIBE(GenericItemData)

void ItemData::SetAmount(int amount) {
    amount = std::max(amount, 0);
    if (amount == _amount) return;
    // The new amount and ownership are stored before the event, so handlers that read them see the
    // new state.
    const int oldAmount = std::exchange(_amount, amount);
    if (amount > 0) _owned = true;
    AmountChanged.Raise(amount, oldAmount);
}

void ItemData::OnDisabled() {
    _owned = false;
    _amount = 0;
    AmountChanged.Clear();
}

int ItemData::Excess(int amount) const {
    // Subtracting from the maximum avoids the overflow that _amount + amount could cause; with
    // room for 5, adding 8 leaves 3.
    const int room = MaxQuantity - _amount;
    return amount > room ? amount - room : 0;
}

int CollectibleItemData::InitialLevel() const {
    return GameCatalog::Rules().rarity.At(GetRarity()).initialLevel;
}
