/*
 * Fills one shared popup layout for several kinds of advice and runs the callback of the button
 * pressed. The Setup overloads all start with Begin, which hides the optional parts and stores
 * both callbacks; each then shows its own group and writes its texts. Without that clearing, a
 * popup set up twice could show the old advice beside the new. Battle and GoToAction close the
 * popup before they run their callback.
 */
#include "ui/matchmaking/AdvicePopup.h"

#include "data/items/CharacterData.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableData.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponData.h"
#include "data/items/WeaponDataItem.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"

using namespace Engine;

DESCRIBE(AdvicePopup,
         FIELDS(_title, _content, _battleButton, _goToButton, _weaponDescription, _weaponCompare, _weakerWeaponImage,
                _strongerWeaponImage, _weakerWeaponLabel, _strongerWeaponLabel, _weakerWeaponLevel,
                _strongerWeaponLevel, _strongerWeaponTitleKey, _strongerWeaponContentKey, _newWeapon),
         FIELDS(_newWeaponImage, _newWeaponLabel, _newWeaponTitleKey, _newWeaponContentKey, _upgradableWeapon,
                _upgradableWeaponImage, _upgradableWeaponLabel, _upgradableWeaponTitleKey, _upgradableWeaponContentKey,
                _upgradableChar, _upgradableCharImage, _upgradableCharLabel, _charDescription),
         FIELDS(_upgradableCharTitleKey, _upgradableCharContentKey, _upgradableConsumableContentKey, _idleChestTitleKey,
                _idleChestContentKey, _openChestTitleKey, _openChestContentKey, _battleKey, _goToInventoryKey,
                _goToUpgradeKey, _goToChestKey, _goToCharKey, _goToConsumableKey),
         METHODS(Dismiss, Battle, GoToAction))

namespace {

// A key that is not set leaves the label's present text in place instead of blanking it.
void Say(const Ref<Label>& label, const Ref<LocalizationKey>& key) {
    if (key) SetText(label, key->GetLocalized());
}

} // namespace

// Hides the parts that belong to one kind of advice. The title, the button captions and the stored
// callbacks are left as they are, so each Setup has to write those it needs.
void AdvicePopup::Reset() {
    for (const auto& group : {_weaponCompare, _newWeapon, _upgradableWeapon, _upgradableChar}) SetShown(group, false);
    for (const auto& label : {_content, _weaponDescription, _charDescription}) SetShown(label, false);
}

// Runs before a Setup shows anything, since Reset would hide it again. With battleCaption false
// the battle button keeps the caption it had.
void AdvicePopup::Begin(Action goToAction, Action battleAction, bool battleCaption) {
    Reset();
    _goToAction = std::move(goToAction);
    _battleAction = std::move(battleAction);
    if (battleCaption) Say(_battleButton, _battleKey);
}

// Chest advice is text alone, so no picture group is shown. For another type, such as Upgrade, the
// callbacks and the battle caption are set and the rest stays hidden.
void AdvicePopup::Setup(AdviceType type, Action goToAction, Action battleAction) {
    Begin(std::move(goToAction), std::move(battleAction));
    if (type != AdviceType::OpenChest && type != AdviceType::IdleChest) return;
    SetShown(_content, true);
    const bool open = type == AdviceType::OpenChest;
    Say(_title, open ? _openChestTitleKey : _idleChestTitleKey);
    Say(_content, open ? _openChestContentKey : _idleChestContentKey);
    Say(_goToButton, _goToChestKey);
}

// Reads the weapon without a check, so callers must pass one that is not null.
void AdvicePopup::ShowWeapon(const Ref<Image>& image, const Ref<Label>& label,
                             const std::shared_ptr<WeaponDataItem>& weapon) const {
    SetSprite(image, weapon->Icon());
    SetText(label, weapon->Data()->Title());
}

// The order of the arguments decides the sides: the first weapon fills the weaker slot. Nothing
// here compares the two.
void AdvicePopup::Setup(const std::shared_ptr<WeaponDataItem>& weakerWeapon,
                        const std::shared_ptr<WeaponDataItem>& strongerWeapon, Action goToAction, Action battleAction) {
    Begin(std::move(goToAction), std::move(battleAction));
    SetShown(_weaponCompare, true);
    SetShown(_weaponDescription, true);
    ShowWeapon(_weakerWeaponImage, _weakerWeaponLabel, weakerWeapon);
    ShowWeapon(_strongerWeaponImage, _strongerWeaponLabel, strongerWeapon);
    // Levels are counted from 1 for the player.
    SetNumber(_weakerWeaponLevel, weakerWeapon->GetCurrentLevel() + 1);
    // A stored level of 4 is shown as 5.
    SetNumber(_strongerWeaponLevel, strongerWeapon->GetCurrentLevel() + 1);
    Say(_title, _strongerWeaponTitleKey);
    Say(_weaponDescription, _strongerWeaponContentKey);
    Say(_goToButton, _goToInventoryKey);
}

void AdvicePopup::Setup(AdviceType type, const std::shared_ptr<WeaponDataItem>& weapon, Action goToAction,
                        Action battleAction) {
    // Other types, such as Char, still get their callbacks stored, but no caption, picture or text
    // is written for them.
    const bool known = type == AdviceType::NewWeapon || type == AdviceType::Upgrade;
    Begin(std::move(goToAction), std::move(battleAction), known);
    if (!known) return;
    SetShown(_weaponDescription, true);
    // Both known types share the description label and differ in group, picture, keys and button
    // caption, so each pair is chosen by this one flag.
    const bool fresh = type == AdviceType::NewWeapon;
    SetShown(fresh ? _newWeapon : _upgradableWeapon, true);
    ShowWeapon(fresh ? _newWeaponImage : _upgradableWeaponImage, fresh ? _newWeaponLabel : _upgradableWeaponLabel,
               weapon);
    Say(_title, fresh ? _newWeaponTitleKey : _upgradableWeaponTitleKey);
    Say(_weaponDescription, fresh ? _newWeaponContentKey : _upgradableWeaponContentKey);
    Say(_goToButton, fresh ? _goToInventoryKey : _goToUpgradeKey);
}

void AdvicePopup::Setup(const std::shared_ptr<CharacterDataItem>& character, Action goToAction, Action battleAction) {
    Begin(std::move(goToAction), std::move(battleAction));
    SetShown(_charDescription, true);
    SetShown(_upgradableChar, true);
    SetSprite(_upgradableCharImage, character->Data()->InGameIcon());
    SetText(_upgradableCharLabel, character->Data()->Title());
    Say(_title, _upgradableCharTitleKey);
    Say(_charDescription, _upgradableCharContentKey);
    Say(_goToButton, _goToCharKey);
}

// Borrows the character's group, picture, label and title key. The content key and the button
// caption are the consumable's own, so a change to the character widgets shows here too.
void AdvicePopup::Setup(const std::shared_ptr<ConsumableDataItem>& consumable, Action goToAction, Action battleAction) {
    Begin(std::move(goToAction), std::move(battleAction));
    SetShown(_charDescription, true);
    SetShown(_upgradableChar, true);
    SetSprite(_upgradableCharImage, consumable->Data()->StoreIcon());
    SetText(_upgradableCharLabel, consumable->Data()->Title());
    Say(_title, _upgradableCharTitleKey);
    Say(_charDescription, _upgradableConsumableContentKey);
    Say(_goToButton, _goToConsumableKey);
}

// Closes the popup and runs neither callback.
void AdvicePopup::Dismiss() {
    PopupManager::Instance()->Back();
}

void AdvicePopup::Battle() {
    // The copy keeps the callback alive while it runs, even if closing the popup or the callback
    // itself leads to a new Setup that replaces the member. An empty callback just closes the
    // popup.
    const Action action = _battleAction;
    PopupManager::Instance()->Back();
    if (action) action();
}

void AdvicePopup::GoToAction() {
    // Copied and run after Back for the same reason as in Battle, so a screen opened by the
    // callback comes after this popup has been told to close.
    const Action action = _goToAction;
    PopupManager::Instance()->Back();
    if (action) action();
}
