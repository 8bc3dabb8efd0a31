/*
 * Describes the fields of weapon records, does the arithmetic on stats, and finds tiers by number.
 * The tiers may stand in any order, because the lookups search the whole list.
 */
#include "data/items/WeaponInfo.h"

#include "data/items/FieldSum.h"

#include <algorithm>

// An upgrade in the calibration can only name stats listed here. A step's `gain` is stored as
// `weaponParams`, the key that BalanceTables writes.
DESCRIBE(WeaponParams,
         FIELDS(damage, minimumDamage, fireRate, fireDistance, fireDecayStart, clipSize, reloadTime, spreadVariance,
                bulletsPerShot, headShotMultiplier, zoomLevel, shotDelay, projectileSpeed, areaDamageRadius,
                trajectoryCorrectionAngle, trajectoryCorrectionDistance, trajectoryCorrectionAcceleration))
DESCRIBE(WeaponUpgradeLevel::UpgradeReward, FIELDS(xp))
DESCRIBE(WeaponUpgradeLevel, FIELD_AS(gain, "weaponParams"), FIELDS(reward))
DESCRIBE(WeaponPart, FIELDS(levels))
DESCRIBE(WeaponTierInfo, FIELDS(tier, baseParams, partUpgrades), MARKED("Viewer:DictionaryViewer", partUpgrades))
DESCRIBE(WeaponInfo, FIELDS(name, rarity, category, skins, tiers, unlockedLeague))

WeaponParams WeaponParams::operator+(const WeaponParams& other) const {
    return FieldSum(*this, other);
}

WeaponParams WeaponParams::operator-(const WeaponParams& other) const {
    return FieldSum(*this, other, -1);
}

ProfileChanges WeaponUpgradeLevel::Rewards() const {
    // The qualified call runs the base version, which grants the level; a virtual call would come
    // back here.
    ProfileChanges changes = UpgradeStepOf::Rewards();
    changes.push_back(std::make_shared<XpReward>(reward.xp));
    return changes;
}

int WeaponInfo::InitialTier() const {
    return tiers.empty() ? 0 : std::ranges::min_element(tiers, {}, &WeaponTierInfo::tier)->tier;
}

int WeaponInfo::MaxTier() const {
    return tiers.empty() ? 0 : std::ranges::max_element(tiers, {}, &WeaponTierInfo::tier)->tier;
}

const WeaponTierInfo* WeaponInfo::GetTierInfo(int tier) const {
    // With tiers 1, 2 and 4, a request for 7 finds 4, while 3 falls in the gap and gives null.
    const auto found = std::ranges::find(tiers, std::clamp(tier, InitialTier(), MaxTier()), &WeaponTierInfo::tier);
    return found == tiers.end() ? nullptr : &*found;
}
