#pragma once
#include "data/items/UpgradeStep.h"

struct WeaponParams {
    DESCRIBED(WeaponParams)

    /// For each bullet; it falls to `minimumDamage` between `fireDecayStart` and `fireDistance`.
    float damage = 0, minimumDamage = 0;
    /// Shots per second.
    float fireRate = 0;
    float fireDistance = 0, fireDecayStart = 0;
    int clipSize = 0;
    float reloadTime = 0;
    /// Degrees: the full cone.
    float spreadVariance = 0;
    int bulletsPerShot = 0;
    float headShotMultiplier = 0;
    /// Above 0 the weapon has a zoom.
    float zoomLevel = 0;
    /// Seconds of charging before a shot leaves.
    float shotDelay = 0;
    float projectileSpeed = 0, areaDamageRadius = 0;
    /// How projectiles steer toward targets.
    float trajectoryCorrectionAngle = 0, trajectoryCorrectionDistance = 0, trajectoryCorrectionAcceleration = 0;

    WeaponParams operator+(const WeaponParams& other) const;
    WeaponParams operator-(const WeaponParams& other) const;
};

struct WeaponUpgradeLevel final : UpgradeStepOf<WeaponPartIdentifier, WeaponParams> {
    DESCRIBED(WeaponUpgradeLevel)

    struct UpgradeReward {
        DESCRIBED(UpgradeReward)
        int xp = 0;
    };
    UpgradeReward reward;

    /// The new level, then the player's experience for buying it.
    ProfileChanges Rewards() const override;
};

struct WeaponPart : UpgradeTrack<WeaponUpgradeLevel> {
    DESCRIBED(WeaponPart)
};

struct WeaponTierInfo {
    DESCRIBED(WeaponTierInfo)

    int tier = 0;
    WeaponParams baseParams;
    PartUpgrades<WeaponPart> partUpgrades;
};

/// A weapon's calibration record.
struct WeaponInfo {
    DESCRIBED(WeaponInfo)

    /// Internal, not localised.
    std::string name;
    Rarity rarity = Rarity::common;
    WeaponCategory category = WeaponCategory::unknown;
    std::vector<UniqueId> skins;
    std::vector<WeaponTierInfo> tiers;
    int unlockedLeague = 0;

    /// The smallest and the largest tier number; 0 without tiers.
    int InitialTier() const;
    int MaxTier() const;
    /// Prestige counts tiers above the initial one.
    static constexpr int InitialPrestige = 0;
    int MaxPrestige() const { return MaxTier() - InitialTier(); }
    /// Clamps `tier` to the weapon's own. Null when they have a gap there.
    const WeaponTierInfo* GetTierInfo(int tier) const;
};
