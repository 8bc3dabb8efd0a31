#include "ui/inventory/WeaponList.h"

#include "app/App.h"
#include "data/GameData.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "presentation/audio/MenuAudioPlayer.h"
#include "ui/UiKit.h"
#include "ui/loadout/CharacterListItem.h"

using namespace Engine;

DESCRIBE(WeaponTab, FIELDS(_label, _icon, _selectedGroup, _alert, _upgradeableWeaponsAmount), METHODS(Click))
DESCRIBE(WeaponInventoryItem, FIELDS(_card), METHODS(Click))

void WeaponTab::Setup(WeaponCategory category) {
    _category = category;
    _label->SetText(Text::ToUpper(App::GetGameData().GetWeaponCategoryLocalization(category)->GetLocalized()));
    _icon->SetSprite(App::GetGameData().GetCategorySprite(category));
    RefreshAlertsAndTips();
}

void WeaponTab::SetSelected(WeaponCategory selected) {
    _selectedGroup->SetActive(selected == _category);
}

void WeaponTab::RefreshAlertsAndTips() {
    const User::PlayerInventory& inventory = App::PrivateUser()->Inventory();
    int upgradable = 0;
    if (_category == WeaponCategory::special) {
        for (const auto& item : inventory.GetAllConsumables())
            upgradable += item->Owned() && item->CanUpgradeWithItemsAndSoft();
    } else {
        for (const auto& item : inventory.GetAllWeapons())
            upgradable += item->Owned() && item->Category() == _category && item->CanUpgradeWithItemsAndSoft();
    }
    _alert->SetActive(upgradable > 0);
    SetNumber(_upgradeableWeaponsAmount, upgradable);
}

void WeaponTab::Click() {
    if (MenuAudioPlayer::IsValid()) MenuAudioPlayer::Instance()->ButtonEquipWeapon();
    EventCategorySelected.Raise(_category);
}

void WeaponInventoryItem::Setup(const std::shared_ptr<BaseItem>& item, CellType) {
    _card->Setup(item, -1);
}

void WeaponInventoryItem::Click() {
    EventItemSelected.Raise(Ref(this));
}

void WeaponInventoryItem::OnCreated() {
    _card->EventSelected.Add(this, &WeaponInventoryItem::OnCardSelected);
}

void WeaponInventoryItem::OnCardSelected(Ref<CharacterListItem>) {
    Click();
}
