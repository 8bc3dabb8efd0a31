/*
 * Fills a character's part levels on construction and works out how far cards and soft currency
 * would carry its master level.
 */
#include "data/items/CharacterDataItem.h"

CharacterDataItem::CharacterDataItem(Ref<CharacterData> data, const Levels& parts)
    : UpgradableItem(*data), _data(data) {
    // Update calls the virtual Tracks and InitialLevel, which read _data, so it has to run here,
    // once _data is set.
    Update(parts);
}

int CharacterDataItem::MaxReachableLevelWithSoftAndItems() const {
    int level = GetCurrentLevel();
    int cards = 0;
    int soft = 0;
    for (; level < GetMaxLevel(); ++level) {
        const Purchasing::BuyableInfo& price = Require(Tracks().At(Part::master).GetLevel(level + 1)).buyInfo;
        cards += price.ItemCurrency().Value();
        soft += price.SoftCurrency().Value();
        // Both sums run on across levels: with 50 cards and prices of 20 and 40, the second sum is
        // 60, so one level is gained.
        if (cards > Amount() || !Upgrades::PlayerHasSoftCurrency(soft)) break;
    }
    return level;
}
