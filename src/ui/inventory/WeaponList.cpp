#include "ui/inventory/WeaponList.h"

#include "app/App.h"
#include "core/TutorialSteps.h"
#include "data/GameData.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "presentation/audio/MenuAudioPlayer.h"
#include "ui/UiKit.h"
#include "ui/loadout/CharacterListItem.h"

using namespace Engine;

DESCRIBE(WeaponTab,
         FIELDS(_label, _icon, _selectedGroup, _newWeaponAlert, _upgradeableWeaponsTip, _upgradeableWeaponsAmount),
         METHODS(Click))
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
    const User::PrivateProfile& user = *App::PrivateUser();
    int fresh = 0, upgradable = 0;
    const auto count = [&](const auto& item) {
        fresh += item->IsNew() && item->Owned();
        upgradable += item->CanUpgradeWithItems();
    };
    if (_category == WeaponCategory::special) {
        for (const auto& item : user.Inventory().GetAllConsumables()) count(item);
    } else {
        for (const auto& item : user.Inventory().GetAllWeapons())
            if (item->Category() == _category) count(item);
    }
    // The weapon tutorial points at one tab only.
    const bool alertAllowed = !user.Tutorial().tutorialStepper.Started(Constants::TutorialSteps::MenuUpgradeWeapon);
    _newWeaponAlert->SetActive(fresh > 0 && alertAllowed);
    SetNumber(_upgradeableWeaponsAmount, upgradable);
    _upgradeableWeaponsTip->SetActive(fresh == 0 && upgradable > 0);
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
