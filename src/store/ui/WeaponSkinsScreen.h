#pragma once
#include "core/localization/LocalizationKey.h"
#include "data/items/WeaponSkinData.h"
#include "presentation/shell/WindowBase.h"

namespace Engine {
class Image;
class Label;
} // namespace Engine
class StorePackData;
class WeaponDataItem;
class WeaponSkinListItem;

/// One weapon's looks: its own and each skin, with a 3D preview of the one selected, and a button to equip it or to
/// buy it with gems.
class WeaponSkinsScreen final : public WindowBase {
    ENGINE_COMPONENT(WeaponSkinsScreen)

public:
    /// The weapon to show.
    class WeaponSkinParameter final : public Framework::IStateParameter {
    public:
        explicit WeaponSkinParameter(std::shared_ptr<WeaponDataItem> weapon) : Weapon(std::move(weapon)) {}
        std::shared_ptr<WeaponDataItem> Weapon;
    };

    /// Goes to this screen for one of the player's weapons.
    static void Open(std::shared_ptr<WeaponDataItem> weapon);

    void EquipSkin();
    void BuySkin() { StartRoutine(BuySkinRoutine()); }

protected:
    void ProcessEnterState(AppState previous, AppState current, StateParameter parameter) override;
    void RefreshState() override;

private:
    void RefreshList();
    void SkinSelected(UniqueId id);
    void UpdateWeapon();
    Ref<WeaponSkinListItem> SpawnListItem(Ref<Engine::SceneObject> item, Ref<Engine::SceneObject> panel);
    Routine BuySkinRoutine();
    void ShowCurrencyPopup() const;

    Ref<Engine::SceneObject> _weaponPivot;
    /// The selected look's picture, while the menu has no stage to show the model on.
    Ref<Engine::Label> _weaponTitle, _skinName, _skinPrice;
    Ref<Engine::SceneObject> _buyButton, _equipped, _equip, _listPanel, _skinItemTemplate;
    Ref<LocalizationKey> _defaultSkinName;

    std::vector<WeaponSkinData::SkinStoreInfo> _skins;
    std::vector<Ref<WeaponSkinListItem>> _skinItems;
    UniqueId _currentSkinId;
    std::optional<WeaponSkinData::SkinStoreInfo> _currentSkinStoreInfo;
    Ref<Engine::SceneObject> _weaponObject;
    std::shared_ptr<WeaponDataItem> _weaponItem;
    Ref<StorePackData> _skinPack;
    /// The preview shows the look selected at the last entry; a new entry always makes it anew.
    bool _previewStale = true;
};
