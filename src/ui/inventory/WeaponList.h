#pragma once
#include "base/Event.h"
#include "data/items/ItemKinds.h"
#include "engine/ui/RecyclingList.h"
#include "ui/UiTypes.h"

class BaseItem;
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
