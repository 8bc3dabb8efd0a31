#pragma once
#include "data/items/UpgradableItem.h"
#include "data/items/WeaponData.h"
#include "data/items/WeaponSkinData.h"
#include "data/user/ProfileRecords.h"

/// A player's copy of a weapon.
class WeaponDataItem final : public UpgradableItem<WeaponPart> {
public:
    explicit WeaponDataItem(Ref<WeaponData> data, const Levels& parts = {}, int prestige = 0,
                            const std::vector<HandlerResponses::Skin>& skins = {});

    Ref<WeaponData> Data() const { return _data; }
    WeaponCategory Category() const { return _data->Info().category; }

    int InitialTier() const { return _data->Info().InitialTier(); }
    int MaxTier() const { return _data->Info().MaxTier(); }
    int MaxPrestige() const { return _data->Info().MaxPrestige(); }
    int CurrentPrestige() const { return _currentPrestige; }
    int CurrentTier() const { return InitialTier() + _currentPrestige; }
    const WeaponTierInfo* GetTierInfo(int tier) const { return _data->Info().GetTierInfo(tier); }
    const WeaponTierInfo& CurrentTierInfo() const { return Require(GetTierInfo(CurrentTier())); }
    bool CanUpgradePrestige() const { return _currentPrestige < MaxPrestige() && !CanUpgrade(); }
    /// Moves to the next tier, where every part starts again.
    void UpgradePrestige();

    /// Stores the level as it is, also for a part that the weapon lacks.
    void SetCurrentLevel(Part part, int level) override { StoreLevel(part, level); }
    using UpgradableItem::CanUpgrade;
    bool CanUpgrade(Part part) const override { return part != Part::unknown && UpgradableItem::CanUpgrade(part); }
    /// Asks the store, so a waiting order for that level counts against it.
    bool CanUpgradeWithItemsAndSoft() const override;
    std::shared_ptr<Step> GetNextUpgrade(Part part = Part::master) const { return GetNextPartUpgrade(part); }
    void UpgradePart(Part part = Part::master);

    const WeaponParams& BaseAttributes() const override { return CurrentTierInfo().baseParams; }
    /// Master levels above the rarity's initial one.
    int CurrentNumberOfUpgrades() const { return GetCurrentLevel() - InitialLevel(); }
    int MaxNumberOfUpgrades() const { return GetMaxLevel() - InitialLevel(); }
    int Power() const { return PowerAfter(CurrentNumberOfUpgrades()); }
    int GetPowerDeltaFromPartUpgrade(Part part) const;

    /// One for each skin of the definition.
    const std::vector<WeaponSkinData::Item>& Skins() const { return _skins; }
    /// Null while the weapon has its own look.
    const WeaponSkinData::Item* SelectedSkin() const;
    /// The empty id stands for the weapon's own look, which is always owned. `EquipSkin` and `BuySkin` throw
    /// `KeyNotFound`, and change nothing, for a skin that is not this weapon's.
    UniqueId SelectedSkinId() const;
    void EquipSkin(UniqueId skinId);
    void BuySkin(UniqueId skinId) { SkinWithId(skinId).owned = true; }
    bool IsSkinOwned(UniqueId skinId) const;

    // The selected skin's, or else the definition's.
    Ref<Engine::SceneObject> LocalWeaponTemplate() const;
    Ref<Engine::SceneObject> RemoteWeaponTemplate() const;
    Ref<Engine::SceneObject> StoreWeaponTemplate() const;
    Ref<Engine::Sprite> Icon() const;

private:
    const PartUpgrades<WeaponPart>& Tracks() const override { return CurrentTierInfo().partUpgrades; }
    int InitialLevel() const override { return _data->InitialLevel(); }
    int PowerAfter(int upgrades) const { return _data->CalculatePower(CurrentTier(), upgrades, MaxNumberOfUpgrades()); }
    WeaponSkinData::Item& SkinWithId(UniqueId skinId);

    Ref<WeaponData> _data;
    int _currentPrestige;
    std::vector<WeaponSkinData::Item> _skins;
};
