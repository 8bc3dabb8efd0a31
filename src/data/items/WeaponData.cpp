/*
 * Combines a weapon's definition with its calibration record to give its skins, templates, stats
 * and power. ReceiveData comes before the methods that read Info, and it links the upgrade steps
 * to this weapon before passing the record on. CalculatePower goes from upgrades to power within
 * the range of a tier. DenormalizePower, PossibleTiers and CalculateUpgradeCount go the other way,
 * and TestPower logs one run through them.
 */
#include "data/items/WeaponData.h"

#include "base/Log.h"
#include "data/DefinitionFields.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/items/WeaponSkinData.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"

#include <cmath>

DESCRIBE(WeaponData,
         FIELDS(_perBulletReload, _localWeaponTemplateName, _remoteWeaponTemplateName, _animationReloadTime,
                _animationReloadOutTime, _animationReloadInTime, _animationRecallTime, _areaDamageFalloffCurve,
                _speedMultiplier, _ragdollForce, _movingSpreadFactor, _skins),
         OPTIONAL(_baseWeapon, _crosshairTemplate, _projectileLocalTemplate, _projectileRemoteTemplate))

namespace {

constexpr float PowerMultiplier = 266.666f;
constexpr float SecondaryWeaponPowerMultiplier = 0.7f;

// Entry i is the range of tier i, so a tier number serves as the index.
const std::vector<GameInfo::WeaponPower>& PowerRanges() {
    return GameCatalog::Rules().global.weaponsPower;
}

// Both ends belong to the range, with a tolerance for float rounding, so a power on the border of
// two touching ranges lies in both.
bool PowerInRange(const GameInfo::WeaponPower& range, float power) {
    return (range.min < power || Math::Approximately(power, range.min)) &&
           (power < range.max || Math::Approximately(power, range.max));
}

} // namespace

void WeaponData::ReceiveData(WeaponInfo data) {
    // Linking comes before the move, which may leave `data` empty. The steps are shared, so the
    // record that moves on holds the same linked objects.
    for (const TierInfo& tier : data.tiers) Upgrades::Link(tier.partUpgrades, GetUniqueId());
    InjectReceiver::ReceiveData(std::move(data));
}

Ref<WeaponSkinData> WeaponData::FindSkin(UniqueId skinId) const {
    for (const auto& skin : _skins)
        if (skin->GetUniqueId() == skinId) return skin;
    return nullptr;
}

Ref<Engine::SceneObject> WeaponData::GetLocalWeaponTemplateForSkin(UniqueId skinId) const {
    return FindSkin(skinId)->LocalWeaponTemplate();
}

Ref<Engine::SceneObject> WeaponData::GetRemoteWeaponTemplateForSkin(UniqueId skinId) const {
    return FindSkin(skinId)->RemoteWeaponTemplate();
}

Ref<Engine::SceneObject> WeaponData::GetStoreWeaponTemplateForSkin(UniqueId skinId) const {
    return FindSkin(skinId)->StorePreviewTemplate();
}

Ref<Engine::Sprite> WeaponData::GetIconForSkin(UniqueId skinId) const {
    return FindSkin(skinId)->Icon();
}

std::vector<WeaponPartIdentifier> WeaponData::GetSupportedParts() const {
    // This is the first tier in the list, whatever its number. A record without tiers throws here.
    return Upgrades::PartsOf(Info().tiers.at(0).partUpgrades);
}

WeaponParams WeaponData::ComputeWeaponParams(const PartLevels<WeaponPartIdentifier>& parts, int tier) const {
    // GetTierInfo clamps, so a tier above the weapon's highest gives the stats of the highest.
    const TierInfo* info = Info().GetTierInfo(tier);
    return info ? Upgrades::Sum(info->baseParams, info->partUpgrades, parts) : WeaponParams{};
}

int WeaponData::CalculatePower(int currentTier, int currentUpgrades, int maxUpgrades) const {
    // A tier without a range throws here, even when there are no upgrades to count.
    const auto& range = PowerRanges().at(static_cast<size_t>(currentTier));
    if (maxUpgrades < 1) return 0;
    const bool secondary = Info().category == WeaponCategory::pistol;
    const float multiplier = secondary ? PowerMultiplier * SecondaryWeaponPowerMultiplier : PowerMultiplier;
    const float progress = static_cast<float>(currentUpgrades) / static_cast<float>(maxUpgrades);
    // With a range of 1 to 2 and 5 of 10 upgrades, the progress is 0.5 and the value 1.5, which
    // gives 400, or 280 for a pistol.
    return Math::RoundToInt(multiplier * Math::Lerp(range.min, range.max, progress));
}

int WeaponData::MaxNumberOfUpgrades(int prestige) const {
    int count = 0;
    // The highest levels of all tracks are added up, so maxima of 10, 5 and 5 make 20.
    for (const WeaponPart& part : Require(Info().GetTierInfo(Info().InitialTier() + prestige)).partUpgrades.Values())
        count += part.GetMaxLevel();
    return count;
}

int WeaponData::CalculateUpgradeCount(int tier, int prestige, float power) const {
    const auto& range = PowerRanges().at(static_cast<size_t>(tier));
    if (!PowerInRange(range, power)) {
        Log::Error("power not in tier range");
        return 0;
    }
    // This undoes the Lerp of CalculatePower: power 1.5 in a range of 1 to 2 is halfway, so 20
    // possible upgrades give 10.
    return Math::RoundToInt(Math::InverseLerp(range.min, range.max, power) *
                            static_cast<float>(MaxNumberOfUpgrades(prestige)));
}

std::vector<int> WeaponData::PossibleTiers(float power) {
    std::vector<int> tiers;
    for (size_t tier = 0; tier < PowerRanges().size(); ++tier)
        if (PowerInRange(PowerRanges()[tier], power)) tiers.push_back(static_cast<int>(tier));
    return tiers;
}

float WeaponData::DenormalizePower(float normalizedPower) {
    // The scale runs from the first range's minimum to the last one's maximum. With ranges 1 to 2
    // and 2 to 4, an input of 0.6 gives 2.8.
    const float least = PowerRanges().at(0).min;
    return Math::Lerp(least, PowerRanges().back().max, normalizedPower);
}

void WeaponData::TestPower() const {
    const float power = DenormalizePower(0.6f);
    Log::Info("power: {}", power);
    const std::vector<int> tiers = PossibleTiers(power);
    for (const int tier : tiers) Log::Info("possibleTier: {}", tier);
    const int tier = tiers.at(static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(tiers.size()))));
    Log::Info("weaponTier: {}", tier);
    Log::Info("pointsToSpend: {}", CalculateUpgradeCount(tier, 0, power));
}
