/*
 * Declares the visitor that carries out rewards on one profile: a reward is passed to the Apply
 * overload for its own type, and that overload changes the profile.
 */
#pragma once
#include "data/rewards/ProfileChange.h"

namespace User {

class PrivateProfile;

/// The one place where a reward changes a profile.
class ProfileRewardApplyer final : public ChangeApplyer {
public:
    explicit ProfileRewardApplyer(PrivateProfile& profile) : _profile(profile) {}

    void Apply(const CurrencyReward& change) override;
    void Apply(const QuestPointsReward& change) override;
    void Apply(const NameChangeReward& change) override;
    void Apply(const XpReward& change) override;
    void Apply(const ScoreReward& change) override;
    void Apply(const EloReward& change) override;
    void Apply(const InventoryReward& change) override;
    void Apply(const WeaponUpgradeReward& change) override;
    void Apply(const CharacterUpgradeReward& change) override;
    void Apply(const ConsumableUpgradeReward& change) override;
    void Apply(const ChestReward& change) override;
    void Apply(const LoadoutReward& change) override;
    void Apply(const SkinReward& change) override;

private:
    // Shared by the three upgrade overloads. Item::Part ties the part to the kind of item, so a
    // weapon's part cannot be set on a character. The body is in the source file, so only code
    // there can instantiate it.
    template <class Item> void SetLevel(const PartUpgradeReward<typename Item::Part>& change);

    // Not owned: the profile has to outlive this object.
    PrivateProfile& _profile;
};

} // namespace User
