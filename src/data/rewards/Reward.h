#pragma once
#include "data/rewards/ProfileChange.h"

#include <optional>

/// A bundle of changes, as the game server and the calibration files send it. A list that is left out reads as empty.
struct Reward {
    DESCRIBED(Reward)

    std::optional<CurrencyReward> currency;
    std::optional<QuestPointsReward> questChestPoints;
    std::optional<NameChangeReward> nameChange;
    std::optional<XpReward> xp;
    std::vector<WeaponReward> weapons;
    std::vector<CharacterReward> characters;
    std::vector<ConsumableReward> consumables;
    std::vector<ChestReward> chests;
    std::optional<LoadoutReward> loadout;
    std::vector<SkinReward> skins;

    /// 0 without a currency part.
    int Soft() const { return currency ? currency->soft : 0; }
    int Hard() const { return currency ? currency->hard : 0; }

    void AddReward(const CharacterReward& reward) { characters.push_back(reward); }
    void AddReward(const WeaponReward& reward) { weapons.push_back(reward); }
    /// Replaces the currency part.
    void AddReward(const CurrencyReward& reward) { currency = reward; }
    /// Takes the other's weapon, character, consumable and skin lists in place of its own.
    void AddCardReward(const Reward& reward);

    /// The parts in the order in which they apply, which is that of the fields.
    ProfileChanges Rewards() const;
};
