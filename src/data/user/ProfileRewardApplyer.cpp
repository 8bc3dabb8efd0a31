/*
 * Turns each kind of reward into a change of the player's profile. Most amounts are added to what
 * the profile holds, while part upgrades set a level outright. New totals are written before the
 * level, rank or league check runs, because the check works on the stored total. Changes of
 * currency and cards are reported to PlayerServices after the profile has them.
 */
#include "data/user/ProfileRewardApplyer.h"

#include "data/items/CharacterDataItem.h"
#include "data/items/ChestDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"

namespace User {

void ProfileRewardApplyer::Apply(const CurrencyReward& change) {
    _profile.AddCurrency(change.soft, change.hard);
    // Reported after AddCurrency, so the second argument is the balance with the change in it: 5
    // on top of 20 reports 5 and 25. A part that is zero is not reported.
    if (change.hard != 0) PlayerServices::Current().HardCurrencyVar(change.hard, _profile.HardCurrency());
    if (change.soft != 0) PlayerServices::Current().SoftCurrencyVar(change.soft, _profile.SoftCurrency());
}

void ProfileRewardApplyer::Apply(const QuestPointsReward& change) {
    // There is no chest until the quest list arrives, and the list then brings the server's count.
    if (const auto chest = _profile.GetQuestList().QuestChest()) chest->UpdateUnlockPoints(change.amount);
}

void ProfileRewardApplyer::Apply(const NameChangeReward& change) {
    // The profile counts the changes used, not those left, so a reward lowers the count: with 2
    // used, a reward of 1 leaves 1.
    _profile.SetNameChangesUsed(_profile.NameChangesUsed() - change.amount);
}

void ProfileRewardApplyer::Apply(const XpReward& change) {
    _profile.SetXp(_profile.Xp() + change.amount);
    _profile.CheckLevelUp();
}

void ProfileRewardApplyer::Apply(const ScoreReward& change) {
    _profile.SetScore(_profile.Score() + change.amount);
    _profile.CheckRankUp();
}

void ProfileRewardApplyer::Apply(const EloReward& change) {
    _profile.SetTrophies(_profile.Trophies() + change.amount);
    // The season's best only rises. With a best of 500, reaching 530 trophies makes it 530, and
    // falling to 460 leaves it alone. Without a current season there is nothing to update.
    if (const auto& seasons = _profile.GetSeasonReset(); seasons && seasons->currentSeason)
        seasons->currentSeason->maxElo = std::max(seasons->currentSeason->maxElo, _profile.Trophies());
    _profile.CheckLeagueUp();
}

void ProfileRewardApplyer::Apply(const InventoryReward& change) {
    _profile.Inventory().Add(change.itemId, change.quantity);
    PlayerServices::Current().CardsCurrencyVar(change.itemId, change.quantity);
}

// The level is set, not added to, so the same reward applied twice ends at the same level. The
// item has to be in the inventory already.
template <class Item> void ProfileRewardApplyer::SetLevel(const PartUpgradeReward<typename Item::Part>& change) {
    Require(_profile.Inventory().GetItem<Item>(change.itemId)).SetCurrentLevel(change.part, change.level);
}

void ProfileRewardApplyer::Apply(const WeaponUpgradeReward& change) {
    SetLevel<WeaponDataItem>(change);
}

void ProfileRewardApplyer::Apply(const CharacterUpgradeReward& change) {
    SetLevel<CharacterDataItem>(change);
}

void ProfileRewardApplyer::Apply(const ConsumableUpgradeReward& change) {
    SetLevel<ConsumableDataItem>(change);
}

void ProfileRewardApplyer::Apply(const ChestReward& change) {
    _profile.GetChestInventory().GetPendingChests().Add(std::make_shared<PendingChest>(change.itemId));
}

void ProfileRewardApplyer::Apply(const LoadoutReward& change) {
    // Loadouts are only ever appended here, so the slot has to be the next free index: with 2
    // loadouts, slot 2 adds a third, while slot 1 or 3 changes nothing. A repeated reward
    // therefore adds no second loadout.
    if (std::ssize(_profile.GetLoadouts()) != change.slot) return;
    _profile.GetLoadouts().push_back(Loadout::CreateEmpty());
    _profile.UpdateLoadout(change.slot);
}

void ProfileRewardApplyer::Apply(const SkinReward& change) {
    // The reward names only the skin, so its weapon is looked for in the inventory. The first
    // weapon whose data has the skin gets it, and without one nothing happens.
    for (const auto& weapon : _profile.Inventory().GetAllWeapons())
        if (weapon->Data()->FindSkin(change.skinId)) return weapon->BuySkin(change.skinId);
}

} // namespace User
