/*
 * Draws the armoury's category tabs and item cells, and reports clicks on them as events. Setup
 * fills a tab or cell from game data and the player's inventory. A click does not change the look
 * by itself: the handler decides the selection, and a tab or WeaponListItem shows it once
 * SetSelected or Selected is called. Selecting a new weapon also clears its new mark.
 */
#include "ui/inventory/WeaponList.h"

#include "app/App.h"
#include "core/TutorialSteps.h"
#include "data/GameData.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "presentation/audio/MenuAudioPlayer.h"
#include "presentation/shell/UiKit.h"
#include "ui/loadout/CharacterListItem.h"

using namespace Engine;

DESCRIBE(WeaponTab,
         FIELDS(_label, _icon, _selectedGroup, _newWeaponAlert, _upgradeableWeaponsTip, _upgradeableWeaponsAmount),
         METHODS(Click))
DESCRIBE(WeaponInventoryItem, FIELDS(_card), METHODS(Click))

void WeaponTab::Setup(WeaponCategory category) {
    // Stored first, because RefreshAlertsAndTips counts the items of this category.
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
        // Each true condition adds 1. A new item counts only once owned, while an upgradable one
        // is counted by CanUpgradeWithItems alone.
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
    // The tip depends on the count of new items, not on the alert being visible: with 2 new and 3
    // upgradable items once the tutorial step has started, neither shows.
    _upgradeableWeaponsTip->SetActive(fresh == 0 && upgradable > 0);
}

void WeaponTab::Click() {
    if (MenuAudioPlayer::IsValid()) MenuAudioPlayer::Instance()->ButtonEquipWeapon();
    EventCategorySelected.Raise(_category);
}

// The cell type is not used: the card draws whatever item it is given.
void WeaponInventoryItem::Setup(const std::shared_ptr<BaseItem>& item, CellType) {
    _card->Setup(item, -1);
}

void WeaponInventoryItem::Click() {
    EventItemSelected.Raise(Ref(this));
}

void WeaponInventoryItem::OnCreated() {
    // The card has its own selection event; routing it into Click gives listeners one event from
    // the cell, whichever of the two was pressed.
    _card->EventSelected.Add(this, &WeaponInventoryItem::OnCardSelected);
}

void WeaponInventoryItem::OnCardSelected(Ref<CharacterListItem>) {
    Click();
}

DESCRIBE(WeaponListItem,
         FIELDS(_loadoutGroup, _collectionGroup, _toBeFoundGroup, _weaponGroup, _name, _category, _power,
                _cardAmountRegular, _cardAmountUpgradable, _locked, _weaponTier, _collectionFoundText, _filterText,
                _equiped, _cardUpgradableGroup, _cardRegularGroup, _cardIsNewGroup, _notFoundGroup, _lockedGroup,
                _frameNormal, _frameSelected, _frameNotFound, _frameNotFoundSelected, _frameUpgradeable,
                _frameUpgradeableSelected, _arrowOnUpgradable, _weaponThumbImage, _powerIcon, _categoryTagImage,
                _bwSwapImages, _bwMaterial, _powerIconColorOwned, _powerIconColorNotOwned, _textColorOwned,
                _textColorNotOwned, _weaponTagColorSelected, _weaponTagColorLocked, _weaponTagColorRegular,
                _weaponTagColorNotFound, _tierKey),
         PROPERTIES(RequiredLevel, Locked, Owned, Equipped, IsNew, Upgradeable), METHODS(Click, ClickFilter))

int WeaponListItem::RequiredLevel() const {
    if (!_weapon) return -1;
    // The first match wins, so the levels must be in ascending order for this to be the lowest.
    // With tiers 0, 0, 1 unlocked at levels 0, 1, 2, a weapon of tier 1 needs level 2. No match
    // gives -1.
    for (const auto& level : App::GetGameData().Info().player.levels)
        if (level.unlockedTier >= _weapon->InitialTier()) return level.level;
    return -1;
}

bool WeaponListItem::Locked() const {
    if (!_weapon || _weapon->Owned()) return false;
    const int required = RequiredLevel();
    // Here -1 means that no level unlocks the tier, so the weapon stays locked whatever the
    // player's level.
    return required == -1 || App::PrivateUser()->Level() < required;
}

bool WeaponListItem::Owned() const {
    return _weapon && _weapon->Owned();
}

bool WeaponListItem::Equipped() const {
    return _weapon && _weapon->Equipped();
}

bool WeaponListItem::IsNew() const {
    return _weapon && _weapon->IsNew();
}

bool WeaponListItem::Upgradeable() const {
    return _weapon && _weapon->CanUpgradeWithItems();
}

void WeaponListItem::Setup(std::shared_ptr<WeaponDataItem> weapon, CellType type) {
    // All groups go off first, so a cell set up again as another type keeps nothing of its former
    // look.
    for (const Ref<SceneObject>& group : {_loadoutGroup, _collectionGroup, _toBeFoundGroup, _weaponGroup})
        group->SetActive(false);
    if (type != CellType::Weapon) {
        const Ref<SceneObject> header = type == CellType::Loadout      ? _loadoutGroup
                                        : type == CellType::Collection ? _collectionGroup
                                                                       : _toBeFoundGroup;
        header->SetActive(true);
        return;
    }
    _weaponGroup->SetActive(true);
    _weapon = std::move(weapon);
    if (!_weapon) return;
    const bool owned = Owned(), equipped = Equipped(), upgradable = Upgradeable(), fresh = IsNew(), locked = Locked();
    _name->SetText(_weapon->Data()->Title());
    _category->SetText(
        Text::ToUpper(App::GetGameData().GetWeaponCategoryLocalization(_weapon->Category())->GetLocalized()));
    _weaponThumbImage->SetSprite(_weapon->Icon());
    _power->SetText(Format("{0}", _weapon->Power()));
    for (const Ref<Label>& cards : {_cardAmountRegular, _cardAmountUpgradable}) SetNumber(cards, _weapon->Amount());
    // The label shows one more than the stored level: a required level of 2 reads 3.
    SetNumber(_locked, RequiredLevel() + 1);
    _equiped->SetActive(equipped);
    // Exactly one of the next five groups is on. For an owned weapon new outranks upgradable,
    // which outranks regular; an unowned one is either locked or not yet found.
    _cardUpgradableGroup->SetActive(owned && upgradable && !fresh);
    _cardRegularGroup->SetActive(owned && !fresh && !upgradable);
    _cardIsNewGroup->SetActive(owned && fresh);
    _notFoundGroup->SetActive(!owned && !locked);
    _lockedGroup->SetActive(locked);
    _powerIcon->SetColor(owned ? _powerIconColorOwned : _powerIconColorNotOwned);
    for (const Ref<Label>& text : {_name, _power}) text->SetColor(owned ? _textColorOwned : _textColorNotOwned);
    SetTier(_weapon->CurrentTier());
    SetBw(!owned);
    // The cell starts unselected; passing false also leaves the weapon's new mark in place.
    Selected(false);
}

void WeaponListItem::SetTier(int tier) {
    _weaponTier->SetText(_tierKey->GetLocalized(tier + 1));
}

void WeaponListItem::SetBw(bool bw) {
    // An owned weapon gets an empty material reference, which takes the swap material off again;
    // empty image slots are skipped.
    for (const Ref<Image>& image : _bwSwapImages)
        if (image) image->SetMaterial(bw ? _bwMaterial : Ref<Material>());
}

void WeaponListItem::Selected(bool selected) {
    if (!_weapon) return;
    const bool owned = Owned(), upgradable = Upgradeable(), locked = Locked(), fresh = IsNew();
    // Exactly one of the six frames is on: owned weapons have a pair for upgradable and a pair for
    // not, and unowned ones share the not-found pair, locked or not.
    _frameNormal->SetActive(owned && !selected && !upgradable);
    _frameSelected->SetActive(selected && owned && !upgradable);
    _frameNotFound->SetActive(!selected && (locked || !owned));
    _frameNotFoundSelected->SetActive(selected && (!owned || locked));
    _frameUpgradeable->SetActive(owned && upgradable && !selected);
    _frameUpgradeableSelected->SetActive(selected && owned && upgradable);
    _arrowOnUpgradable->SetActive(owned && upgradable && !fresh && !selected);
    _categoryTagImage->SetColor(selected ? _weaponTagColorSelected
                                : locked ? _weaponTagColorLocked
                                : owned  ? _weaponTagColorRegular
                                         : _weaponTagColorNotFound);
    // Selecting a new weapon uses up its mark, on the item and in the player's profile. The
    // new-card group stays as it is until the next Setup, which alone sets it.
    if (selected && fresh) {
        _weapon->SetIsNew(false);
        App::PrivateUser()->VisualizeItem(_weapon->GetUniqueId());
    }
}

void WeaponListItem::Click() {
    // Without a listener the click does nothing, so it makes no sound either.
    if (!EventItemSelected.HasHandlers()) return;
    if (MenuAudioPlayer::IsValid()) MenuAudioPlayer::Instance()->ButtonSelectWeapon();
    EventItemSelected.Raise(Ref(this));
}

void WeaponListItem::UpdateCollectionInfo(const std::string& collection, const std::string& filter) {
    _collectionFoundText->SetText(collection);
    _filterText->SetText(filter);
}
