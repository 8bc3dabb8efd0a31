#pragma once
#include "data/InjectReceiver.h"
#include "data/items/ItemData.h"
#include "data/items/WeaponInfo.h"
#include "engine/math/Curve.h"

class WeaponDataItem;
class WeaponSkinData;

class WeaponData final : public CollectibleItemData, public InjectReceiver<WeaponInfo> {
    DESCRIBED(WeaponData)

public:
    using Item = WeaponDataItem;
    using WeaponInfo = ::WeaponInfo;
    using TierInfo = WeaponTierInfo;
    using WeaponPart = ::WeaponPart;
    using UpgradeLevel = WeaponUpgradeLevel;
    using WeaponParams = ::WeaponParams;
    using WeaponCategory = ::WeaponCategory;
    using WeaponPartIdentifier = ::WeaponPartIdentifier;

    void ReceiveData(WeaponInfo data) override;
    ::Rarity GetRarity() const override { return Info().rarity; }
    int UnlockedLeague() const override { return Info().unlockedLeague; }

    /// The simulated weapon, its first-person view and the view that others see.
    Ref<Engine::SceneObject> BaseWeaponTemplate() const { return _baseWeapon; }
    Ref<Engine::SceneObject> LocalWeaponTemplate() const { return FindTemplate(_localWeaponTemplateName); }
    Ref<Engine::SceneObject> RemoteWeaponTemplate() const { return FindTemplate(_remoteWeaponTemplateName); }
    Ref<Engine::SceneObject> CrosshairTemplate() const { return _crosshairTemplate; }
    Ref<Engine::SceneObject> ProjectileLocalTemplate() const { return _projectileLocalTemplate; }
    Ref<Engine::SceneObject> ProjectileRemoteTemplate() const { return _projectileRemoteTemplate; }

    bool PerBulletReload() const { return _perBulletReload; }
    float AnimationReloadTime() const { return _animationReloadTime; }
    float AnimationReloadOutTime() const { return _animationReloadOutTime; }
    float AnimationReloadInTime() const { return _animationReloadInTime; }
    /// Of a whole reload's animation at its own speed, in seconds.
    float ReloadAnimationLength(int clipSize) const {
        if (!_perBulletReload) return _animationReloadTime;
        return _animationReloadOutTime + _animationReloadTime * static_cast<float>(clipSize) + _animationReloadInTime;
    }
    float AnimationRecallTime() const { return _animationRecallTime; }
    const Curve& AreaDamageFalloffCurve() const { return _areaDamageFalloffCurve; }
    /// The carrier's pace while this weapon is in hand.
    float SpeedMultiplier() const { return _speedMultiplier; }
    float RagdollForce() const { return _ragdollForce; }
    float MovingSpreadFactor() const { return _movingSpreadFactor; }

    const std::vector<Ref<WeaponSkinData>>& Skins() const { return _skins; }
    bool HasSkins() const { return !_skins.empty(); }
    /// Empty when the weapon has no such skin; the lookups after it then throw.
    Ref<WeaponSkinData> FindSkin(UniqueId skinId) const;
    Ref<Engine::SceneObject> GetLocalWeaponTemplateForSkin(UniqueId skinId) const;
    Ref<Engine::SceneObject> GetRemoteWeaponTemplateForSkin(UniqueId skinId) const;
    Ref<Engine::SceneObject> GetStoreWeaponTemplateForSkin(UniqueId skinId) const;
    Ref<Engine::Sprite> GetIconForSkin(UniqueId skinId) const;

    /// The parts of the first tier.
    std::vector<WeaponPartIdentifier> GetSupportedParts() const;
    /// All zero when the weapon has no such tier.
    WeaponParams ComputeWeaponParams(const PartLevels<WeaponPartIdentifier>& parts, int tier) const;
    int CalculatePower(int currentTier, int currentUpgrades, int maxUpgrades) const;
    /// Over every part of that prestige's tier.
    int MaxNumberOfUpgrades(int prestige) const;

    // For tuning the power ranges. "Power" here is the value within a range, before the multiplier of `CalculatePower`.
    int CalculateUpgradeCount(int tier, int prestige, float power) const;
    static std::vector<int> PossibleTiers(float power);
    static float DenormalizePower(float normalizedPower);
    void TestPower() const;

private:
    Ref<Engine::SceneObject> _baseWeapon;
    bool _perBulletReload = false;
    std::string _localWeaponTemplateName, _remoteWeaponTemplateName;
    float _animationReloadTime = 0, _animationReloadOutTime = 0, _animationReloadInTime = 0, _animationRecallTime = 0;
    Ref<Engine::SceneObject> _crosshairTemplate, _projectileLocalTemplate, _projectileRemoteTemplate;
    Curve _areaDamageFalloffCurve;
    float _speedMultiplier = 1;
    float _ragdollForce = 1;
    float _movingSpreadFactor = 2;
    std::vector<Ref<WeaponSkinData>> _skins;
};
