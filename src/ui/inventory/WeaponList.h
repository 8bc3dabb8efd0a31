#pragma once
#include "base/Event.h"
#include "data/items/ItemKinds.h"
#include "engine/ui/RecyclingList.h"
#include "presentation/shell/UiTypes.h"

class BaseItem;
class WeaponDataItem;
class CharacterListItem;

/// One category tab of the inventory, with the number of its weapons that can be upgraded.
class WeaponTab final : public Engine::Component {
    ENGINE_COMPONENT(WeaponTab)

public:
    Event<WeaponCategory> EventCategorySelected;

    void Setup(WeaponCategory category);
    void SetSelected(WeaponCategory selected);
    /// Counts again the items of the tab that cards and coins can upgrade.
    void RefreshAlertsAndTips();
    /// Bound to its button.
    void Click();

    WeaponCategory Category() const { return _category; }

private:
    Ref<Engine::Label> _label;
    Ref<Engine::Image> _icon;
    Ref<Engine::SceneObject> _selectedGroup, _newWeaponAlert, _upgradeableWeaponsTip;
    Ref<Engine::Label> _upgradeableWeaponsAmount;

    WeaponCategory _category = WeaponCategory::unknown;
};

/// A cell of the inventory's list: one weapon or power-up on its card.
class WeaponInventoryItem final : public Engine::ListCell {
    ENGINE_COMPONENT(WeaponInventoryItem)

public:
    enum class CellType { Weapon, Loadout, Collection, ToBeFound };

    Event<Ref<WeaponInventoryItem>> EventItemSelected;

    void Setup(const std::shared_ptr<BaseItem>& item, CellType type);
    Ref<CharacterListItem> Card() const { return _card; }
    void Click();

protected:
    void OnCreated() override;

private:
    void OnCardSelected(Ref<CharacterListItem> card);

    Ref<CharacterListItem> _card;
};

/// A weapon's own cell, with its power, tier, cards and the look of a weapon found, new, upgradable or locked by the
/// player's level; or one of the list's headers.
class WeaponListItem final : public Engine::Component {
    ENGINE_COMPONENT(WeaponListItem)

public:
    using CellType = WeaponInventoryItem::CellType;

    Event<Ref<WeaponListItem>> EventItemSelected;
    Event<> EventFilterClicked;

    void Setup(std::shared_ptr<WeaponDataItem> weapon, CellType type);
    void Selected(bool selected);
    void Click();
    void ClickFilter() { EventFilterClicked.Raise(); }
    void UpdateCollectionInfo(const std::string& collection, const std::string& filter);

    /// The first player level whose tier reaches the weapon's; -1 for none.
    int RequiredLevel() const;
    bool Locked() const;
    bool Owned() const;
    bool Equipped() const;
    bool IsNew() const;
    bool Upgradeable() const;

private:
    void SetTier(int tier);
    void SetBw(bool bw);

    Ref<Engine::SceneObject> _loadoutGroup, _collectionGroup, _toBeFoundGroup, _weaponGroup;
    Ref<Engine::Label> _name, _category, _power, _cardAmountRegular, _cardAmountUpgradable, _locked, _weaponTier,
        _collectionFoundText, _filterText;
    Ref<Engine::SceneObject> _equiped, _cardUpgradableGroup, _cardRegularGroup, _cardIsNewGroup, _notFoundGroup,
        _lockedGroup;
    Ref<Engine::SceneObject> _frameNormal, _frameSelected, _frameNotFound, _frameNotFoundSelected, _frameUpgradeable,
        _frameUpgradeableSelected, _arrowOnUpgradable;
    Ref<Engine::Image> _weaponThumbImage, _powerIcon, _categoryTagImage;
    std::vector<Ref<Engine::Image>> _bwSwapImages;
    Ref<Engine::Material> _bwMaterial;
    Color _powerIconColorOwned = Color::White, _powerIconColorNotOwned = Color::Grey;
    Color _textColorOwned = Color::White, _textColorNotOwned = Color::Grey;
    Color _weaponTagColorSelected = Color::White, _weaponTagColorLocked = Color::Grey,
          _weaponTagColorRegular = Color::White, _weaponTagColorNotFound = Color::Grey;
    Ref<LocalizationKey> _tierKey;

    std::shared_ptr<WeaponDataItem> _weapon;
};
