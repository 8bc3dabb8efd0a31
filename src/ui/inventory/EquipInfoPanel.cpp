/*
 * Fills the item panel for either a weapon or a power-up and works out which loadout the equip
 * button leads to. The Setup overloads keep one of _current and _currentConsumable and null the
 * other, and the later steps branch on which of them is set. Rarity, lock and membership go
 * through shared helpers, so both kinds of item follow the same display rules. A click passes the
 * kept item, with the loadout and slot from EquipTarget, to the loadout window through the app
 * state.
 */
#include "ui/inventory/EquipInfoPanel.h"

#include "app/App.h"
#include "core/AppStateManager.h"
#include "data/GameCatalog.h"
#include "data/GameData.h"
#include "data/LeagueData.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "presentation/audio/MenuAudioPlayer.h"
#include "presentation/shell/UiKit.h"
#include "store/ui/WeaponSkinsScreen.h"
#include "ui/loadout/LoadoutInventory.h"

using namespace Engine;
using User::LoadoutSlots;

DESCRIBE(EquipInfoPanel,
         FIELDS(_equipButton, _equippedButton, _name, _tier, _unlock, _power, _powerDeltaUp, _level, _levelBg,
                _unlockGroup, _notFoundGroup, _upgradeDeltaGroup, _compareUpGroup, _compareDownGroup, _compareGroup,
                _tutorialHand, _tierKey, _rarity, _rarityBg, _levelTag, _levelOutline, _skinsButton),
         OPTIONAL(_powerGroup), METHODS(EquipOnClick, ShowSkins))

namespace {

/// The first loadout whose slot is empty, or -1.
int FirstWithEmpty(LoadoutSlots slot) {
    const User::Loadouts& loadouts = App::PrivateUser()->GetLoadouts();
    for (size_t i = 0; i < loadouts.size(); ++i)
        if (!loadouts[i]->GetItemOnSlot(slot)) return static_cast<int>(i);
    // Loadout indexes start at 0, so -1 cannot be mistaken for one; callers must replace it before
    // using the result as an index.
    return -1;
}

// The cast gives null for an empty slot, and such loadouts are passed over. No match gives 0, the
// same answer as a match in the first loadout, so a caller cannot tell the two apart.
int GetFirstLoaodutForWeaponCategory(WeaponCategory category) {
    const User::Loadouts& loadouts = App::PrivateUser()->GetLoadouts();
    for (size_t i = 0; i < loadouts.size(); ++i) {
        const auto primary =
            std::dynamic_pointer_cast<WeaponDataItem>(loadouts[i]->GetItemOnSlot(LoadoutSlots::PrimaryWeapon));
        if (primary && primary->Category() == category) return static_cast<int>(i);
    }
    return 0;
}

} // namespace

void EquipInfoPanel::Setup(std::shared_ptr<WeaponDataItem> weapon) {
    SetupPart(std::move(weapon), WeaponPart::master);
}

// A null weapon clears both items and returns before the labels are touched, so the old texts stay
// and EquipOnClick then opens the loadout window without a choice. Tier and level count from 0 in
// the data and from 1 on screen: tier 0 shows as 1.
void EquipInfoPanel::SetupPart(std::shared_ptr<WeaponDataItem> weapon, WeaponPart part) {
    _current = std::move(weapon);
    _currentConsumable = nullptr;
    _part = part;
    StopComparing();
    if (!_current) return;
    const WeaponDataItem& item = *_current;
    _name->SetText(item.Data()->Title());
    _tutorialHand->SetActive(false);
    _tier->SetText(Text::ToUpper(_tierKey->GetLocalized(item.CurrentTier() + 1)));
    ShowRarity(item.Data()->GetRarity(), true);
    ShowLock(item.Data()->UnlockedLeague(), item.Owned());
    SetNumber(_level, item.GetCurrentLevel() + 1);
    SetShown(_powerGroup, true);
    SetNumber(_power, item.Power());
    // Set before Redraw, which may hide this group again when the powers are equal; in the other
    // order that hiding would be undone.
    _upgradeDeltaGroup->SetActive(item.CanUpgrade(part));
    SetNumber(_powerDeltaUp, item.GetPowerDeltaFromPartUpgrade(part));
    Redraw();
    ShowMembership(item.GetUniqueId(), item.Owned());
    _skinsButton->SetActive(item.Data()->HasSkins() && item.Owned());
}

// Follows the weapon path, but blanks tier and power and hides the power row and the skins button,
// since a weapon shown earlier may have left them filled.
void EquipInfoPanel::Setup(std::shared_ptr<ConsumableDataItem> item) {
    _currentConsumable = std::move(item);
    _current = nullptr;
    _part = WeaponPart::master;
    StopComparing();
    if (!_currentConsumable) return;
    const ConsumableDataItem& consumable = *_currentConsumable;
    _name->SetText(consumable.Data()->Title());
    _tutorialHand->SetActive(false);
    _tier->SetText("");
    ShowRarity(consumable.Data()->GetRarity(), false);
    ShowLock(consumable.Data()->UnlockedLeague(), consumable.Owned());
    SetNumber(_level, consumable.GetCurrentLevel() + 1);
    SetText(_power, "");
    SetText(_powerDeltaUp, "");
    SetShown(_powerGroup, false);
    ShowMembership(consumable.GetUniqueId(), consumable.Owned());
    _upgradeDeltaGroup->SetActive(consumable.CanUpgrade());
    _skinsButton->SetActive(false);
}

// Weapons pass true for tagMaterial and get the rarity's material on the level tag; power-ups pass
// false and get the colours alone.
void EquipInfoPanel::ShowRarity(Rarity rarity, bool tagMaterial) {
    const GameData::RarityInfo& look = Require(App::GetGameData().GetRarityInfo(rarity));
    if (look.localizationKey) _rarity->SetText(Text::ToUpper(look.localizationKey->GetLocalized()));
    _rarity->SetColor(look.colorTitle);
    _rarityBg->SetColor(look.colorTitleGlow);
    _levelTag->SetColor(look.colorTagInside);
    if (tagMaterial) _levelTag->SetMaterial(look.material);
    _levelOutline->SetColor(look.colorTagOutline);
    _level->SetColor(look.colorText);
}

// In the Weapons state an item not owned is either locked or not found yet. With an unlocking
// league of 3, a player in league 2 sees the lock, and one in league 3 sees the not-found group.
// An item whose league is not in the catalog counts as not found. In other states both groups hide
// and the level background is left as it was.
void EquipInfoPanel::ShowLock(int unlockLeague, bool owned) {
    const Ref<LeagueData> league = GameCatalog::Get().FindLeague(unlockLeague);
    const bool locked = !owned && league && App::PrivateUser()->League() < league->Info().league;
    _unlock->SetText(league ? Text::ToUpper(league->Title()) : "");
    const bool inventory = App::GetAppStateManager()->CurrentState() == Constants::AppState::Weapons;
    _unlockGroup->SetActive(inventory && locked);
    _notFoundGroup->SetActive(inventory && !locked && !owned);
    if (inventory) _levelBg->SetActive(owned);
}

// A loadout index of 0 or more means equipped. An item not owned shows neither button.
void EquipInfoPanel::ShowMembership(UniqueId id, bool owned) {
    const bool inLoadout = App::PrivateUser()->ItemEquippedInLoadout(id) >= 0;
    _equipButton->SetActive(owned && !inLoadout);
    _equippedButton->SetActive(owned && inLoadout);
}

void EquipInfoPanel::Redraw() {
    for (const Ref<SceneObject>& group : {_compareGroup, _compareUpGroup, _compareDownGroup}) group->SetActive(false);
    // Nothing to compare while a power-up is shown, or with no equipped weapon of this category.
    if (!Comparing() || !_current || _current->Equipped()) return;
    for (const auto& partner : App::PrivateUser()->Inventory().EquippedWeapons())
        if (partner->Category() == _current->Category()) {
            // Equipped weapons of other categories are passed over, and the first of the same
            // category decides: 120 against 120 hides the gain, 120 against 130 leaves it as
            // SetupPart set it.
            if (partner->Power() == _current->Power()) _upgradeDeltaGroup->SetActive(false);
            return;
        }
}

// A weapon other than a pistol goes to the first loadout with a free primary slot, else to the
// first whose primary weapon has its category, else to loadout 0. With all primaries taken and a
// match in loadout 2, the result is 2 with the primary slot. A pistol takes the first free
// secondary slot, else loadout 0, where max turns the -1 into 0.
std::pair<int, int> EquipInfoPanel::EquipTarget() const {
    if (_current && _current->Category() != WeaponCategory::pistol) {
        const int empty = FirstWithEmpty(LoadoutSlots::PrimaryWeapon);
        return {empty >= 0 ? empty : GetFirstLoaodutForWeaponCategory(_current->Category()),
                static_cast<int>(LoadoutSlots::PrimaryWeapon)};
    }
    if (_current)
        return {std::max(FirstWithEmpty(LoadoutSlots::SecondaryWeapon), 0),
                static_cast<int>(LoadoutSlots::SecondaryWeapon)};
    int loadout = FirstWithEmpty(LoadoutSlots::PowerUp1);
    if (loadout < 0) loadout = FirstWithEmpty(LoadoutSlots::PowerUp2);
    return {std::max(loadout, 0), static_cast<int>(LoadoutSlots::PowerUp1)};
}

void EquipInfoPanel::EquipOnClick() {
    if (MenuAudioPlayer::IsValid()) MenuAudioPlayer::Instance()->ButtonEquipWeapon();
    const Ref<AppStateManager> states = App::GetAppStateManager();
    // Both branches are cast to BaseItem because the conditional needs one common type. If neither
    // item is set the result is null, and the window opens without a parameter.
    const std::shared_ptr<BaseItem> item = _current ? std::static_pointer_cast<BaseItem>(_current)
                                                    : std::static_pointer_cast<BaseItem>(_currentConsumable);
    if (!item) return states->GoToState(Constants::AppState::LoadoutInventory);
    const auto [loadout, slot] = EquipTarget();
    states->GoToState(Constants::AppState::LoadoutInventory,
                      std::make_shared<LoadoutSelectedParam>(item, loadout, static_cast<LoadoutSlots>(slot), true));
}

void EquipInfoPanel::ShowSkins() {
    if (_current) WeaponSkinsScreen::Open(_current);
}
