/*
 * Turns the odds in the game's data into concrete rewards for opened chests and for quests that
 * promise cards. Both paths gather the items unlocked at the player's league, then share a number
 * of cards among a random few of them. The result is only returned: granting it is left to the
 * caller, and rolling again gives a different outcome unless the chest has fixed contents.
 */
#include "backend/progression/ChestRoll.h"

#include "data/GameCatalog.h"
#include "data/QuestData.h"
#include "data/ServerRules.h"
#include "data/items/CharacterData.h"
#include "data/items/ChestDataItem.h"
#include "data/items/ConsumableData.h"
#include "data/items/WeaponData.h"
#include "data/user/PrivateProfile.h"
#include "engine/math/Random.h"

namespace Backend {
namespace {

constexpr std::array AllRarities{Rarity::common, Rarity::rare, Rarity::epic, Rarity::legendary};
/// Cards of one rarity go to at most this many items when the row does not say.
constexpr int DefaultStacks = 2;

/// An expected number: its whole part for certain, and its fraction as a chance of one more.
int Draw(float expected) {
    // An expected 2.3 gives 2 for certain and a third in about 30 of 100 draws, so the average
    // over many chests matches the row.
    const int whole = static_cast<int>(expected);
    return whole + (Engine::Random::Value() < expected - static_cast<float>(whole) ? 1 : 0);
}

/// Inclusive. A drop rate of 0 means that the range always drops.
int DrawAmount(int least, int most, float dropRate) {
    // A range whose upper end is 0 or less gives nothing, whatever its drop rate.
    if (most <= 0 || (dropRate > 0 && Engine::Random::Value() >= dropRate)) return 0;
    // The upper bound of `Range` is exclusive, hence the 1 added. Should a row have its ends
    // reversed, such as 5 and 3, the larger one is used for both and the result is 5.
    return Engine::Random::Range(least, std::max(least, most) + 1);
}

bool Unlocked(const CollectibleItemData& item, int league) {
    return item.UnlockedLeague() <= league;
}

std::vector<Ref<CollectibleItemData>> Candidates(Rarity rarity, int league) {
    std::vector<Ref<CollectibleItemData>> found;
    for (const Ref<CollectibleItemData> item : GameCatalog::Get().CollectibleItems())
        if (item->GetRarity() == rarity && Unlocked(*item, league)) found.push_back(item);
    return found;
}

// Cards for an item that is already in the reward are added to its entry, so an id appears once in
// its list. An item of none of the three kinds adds nothing.
void AddCards(Reward& reward, const CollectibleItemData& item, int quantity) {
    const UniqueId id = item.GetUniqueId();
    const auto add = [&](auto& list) {
        for (auto& entry : list)
            if (entry.itemId == id) return void(entry.quantity += quantity);
        list.emplace_back(id, quantity);
    };
    if (dynamic_cast<const WeaponData*>(&item))
        add(reward.weapons);
    else if (dynamic_cast<const CharacterData*>(&item))
        add(reward.characters);
    else if (dynamic_cast<const ConsumableData*>(&item))
        add(reward.consumables);
}

/// Splits `cards` over up to `stacks` different items, the first taking what does not divide.
void SpreadCards(Reward& reward, std::vector<Ref<CollectibleItemData>> candidates, int cards, int stacks) {
    // Leaves at least one card and one candidate, so with a positive `stacks` the division below
    // is never by zero.
    if (cards <= 0 || candidates.empty()) return;
    // 7 cards over 3 stacks with 5 candidates give shares of 3, 2 and 2. With 2 cards and 3 stacks
    // only two items are used, so that none gets an empty share.
    const int items = std::min({cards, stacks, static_cast<int>(candidates.size())});
    for (int item = 0; item < items; ++item) {
        // Picks from the part of the list not used yet and swaps the pick to the front, so no item
        // is drawn twice. The list was passed by value, so reordering it affects nobody else.
        const int pick = Engine::Random::Range(item, static_cast<int>(candidates.size()));
        std::swap(candidates[static_cast<size_t>(item)], candidates[static_cast<size_t>(pick)]);
        const int share = cards / items + (item == 0 ? cards % items : 0);
        AddCards(reward, *candidates[static_cast<size_t>(item)], share);
    }
}

// Unlike `Candidates` this ignores rarity, so each unlocked item of the kind is equally likely to
// be picked.
template <class Data> std::vector<Ref<CollectibleItemData>> OfKind(int league) {
    std::vector<Ref<CollectibleItemData>> found;
    for (const Ref<CollectibleItemData> item : GameCatalog::Get().CollectibleItems())
        if (dynamic_cast<const Data*>(item.Get()) && Unlocked(*item, league)) found.push_back(item);
    return found;
}

} // namespace

Reward RollChest(const ChestDataItem& chest, const User::PrivateProfile& profile, const ServerRules& rules) {
    // A chest with fixed contents is returned as configured, with no draw and no regard to the
    // player's league.
    if (const Reward* fixed = rules.fixedChests.Find(chest.GetUniqueId())) return *fixed;

    const ChestRewards& row = chest.Items();
    Reward reward;
    // The currency is set even when both draws give 0, and the fallback at the end relies on that
    // when it writes through `currency`.
    reward.currency = CurrencyReward(DrawAmount(row.minSoft, row.maxSoft, row.softDropRate),
                                     DrawAmount(row.minHard, row.maxHard, row.hardDropRate));
    for (const Rarity rarity : AllRarities) {
        const int stacks = row.GetStacksByRarity(rarity);
        SpreadCards(reward, Candidates(rarity, profile.League()), Draw(row.GetQuantityByRarity(rarity)),
                    stacks > 0 ? stacks : DefaultStacks);
    }
    // Every opening shows at least one card of coins.
    if (reward.Soft() == 0 && reward.Hard() == 0) reward.currency->soft = std::max(1, row.minSoft);
    return reward;
}

Reward RollCards(const QuestDynamicReward& cards, const User::PrivateProfile& profile) {
    Reward reward;
    const int league = profile.League();
    const auto roll = [&](const std::optional<QuestDynamicReward::Cards>& part, auto candidates) {
        // One stack means that the whole quantity goes to a single item: 10 weapon cards are ten
        // of the same weapon. A part that is absent or has no quantity adds nothing.
        if (part && part->quantity > 0) SpreadCards(reward, std::move(candidates), part->quantity, 1);
    };
    roll(cards.weapons, OfKind<WeaponData>(league));
    roll(cards.characters, OfKind<CharacterData>(league));
    roll(cards.consumables, OfKind<ConsumableData>(league));
    return reward;
}

} // namespace Backend
