/*
 * Runs the screen where a player edits a loadout: a row of toggles picks the loadout, a list
 * offers the items for one slot, and a detail card shows the picked one. Nearly every change,
 * whether from a toggle, a state change, a synchronization or a loadout update, goes through
 * Setup, which stores the loadout, slot and item and rebuilds the list with BuildList. Picking an
 * entry runs ItemSelected, which scrolls to it, fills the detail card and then sets its buttons.
 * The stored loadout, slot and item let a refresh repeat the last Setup.
 */
#include "ui/loadout/LoadoutInventory.h"

#include "app/App.h"
#include "core/AppStateManager.h"
#include "data/EventHub.h"
#include "data/GameCatalog.h"
#include "data/GameData.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"
#include "presentation/shell/UiKit.h"
#include "ui/loadout/CharacterListItem.h"
#include "ui/loadout/LoadoutMenuItem.h"

using namespace Engine;
using User::LoadoutSlots;
using enum User::LoadoutSlots;

DESCRIBE(LoadoutInventory,
         FIELDS(_itemTemplate, _heroesContents, _heroesContent, _heroesNotFoundContent, _weaponsContents,
                _weaponsContent, _weaponsNotFoundContent, _pistolsContents, _pistolsContent, _pistolsNotFoundContent,
                _powerUpsContents, _powerUpsContent, _powerUpsNotFoundContent, _loadoutItem, _scrollRect, _selectedItem,
                _selectedItemEquipButton, _selectedItemInfoButton, _selectedItemUpgradeButton, _selectedItemEquipped,
                _selectedItemNotFound, _upgradeCost, _swapItemPopUpData, _invalidSwapPopUpData, _autoEquip, _optimize,
                _toggleItem, _togglePanel, _infoTitle, _loadoutAlreadyFilled, _loadoutAlreadyOptimized),
         OPTIONAL(_selectedItemTweenScale), PROPERTIES(EditedLoadout, SelectedSlot),
         METHODS(EquipItem, PerformEquipItem, GoToItem, UpgradeItem, AutoEquipLoadout, OptimizeLoadout, StopScrollTo,
                 DisableSelectedItem))

namespace {

constexpr float HighlightDelay = 0.4f;
constexpr float HighlightLinger = 0.1f;
constexpr float ScrollSeconds = 0.2f;
/// Room left above a picked entry when the list scrolls to it.
constexpr float ScrollMargin = 32;

bool IsPistol(const std::shared_ptr<WeaponDataItem>& weapon) {
    return weapon->Category() == WeaponCategory::pistol;
}

// Takes the list by value and filters that copy, so a caller can split the same list twice, once
// for each answer.
template <class Item> std::vector<std::shared_ptr<Item>> Split(std::vector<std::shared_ptr<Item>> items, bool owned) {
    std::erase_if(items, [&](const auto& item) { return item->Owned() != owned; });
    return items;
}

// Sorts ascending, so callers negate a key to put the highest first. The sort is stable: entries
// with equal keys keep their earlier order, which lets a second call refine the first.
template <class Item, class Key> void SortBy(std::vector<std::shared_ptr<Item>>& items, Key key) {
    std::ranges::stable_sort(items, std::less{}, [&](const auto& item) { return key(*item); });
}

// Kinds without a league get 0 and would sort ahead of those with a higher one.
int ByLeague(const BaseItem& item) {
    if (const auto* weapon = dynamic_cast<const WeaponDataItem*>(&item)) return weapon->Data()->UnlockedLeague();
    if (const auto* character = dynamic_cast<const CharacterDataItem*>(&item))
        return character->Data()->UnlockedLeague();
    return 0;
}

} // namespace

void LoadoutInventory::Init() {
    WindowBase::Init();
    const Ref<EventHub> hub = App::GetEventHub();
    hub->LoadoutChanged.Add(this, &LoadoutInventory::LoadoutUpdated);
    hub->OnSynchronizationEvent.Add(this, &LoadoutInventory::Sync);
    hub->EventLoadoutSlotChanged.Add(this, &LoadoutInventory::FlashFeedback);

    // Does nothing while there is no user yet; Setup tries again.
    BuildToggles();
}

// Adds one toggle for each loadout plus a "+" for the next, capped at the maximum. With 2 loadouts
// and a maximum of 5 this gives "1", "2", "+"; with 5 loadouts it gives five numbers and no "+".
// It fills the row only once; later toggles come from LoadoutUpdated.
void LoadoutInventory::BuildToggles() {
    const auto user = App::PrivateUser();
    if (!user || !_toggles.empty()) return;
    const int owned = static_cast<int>(user->GetLoadouts().size());
    const int most = GameCatalog::Rules().global.maxLoadouts;
    for (int i = 0; i < std::min(owned + 1, most); ++i) AddToggle(i, i == owned);
}

void LoadoutInventory::Finish() {
    // The hub is reached through the app, so the handlers are removed only while the app is still
    // valid.
    if (App::IsValid()) {
        const Ref<EventHub> hub = App::GetEventHub();
        hub->LoadoutChanged.Remove(this, &LoadoutInventory::LoadoutUpdated);
        hub->OnSynchronizationEvent.Remove(this, &LoadoutInventory::Sync);
        hub->EventLoadoutSlotChanged.Remove(this, &LoadoutInventory::FlashFeedback);
    }
    WindowBase::Finish();
}

// Acts only on the way in from a state that doesn't show this window, so moving between two states
// that both show it keeps the current selection. Without a LoadoutSelectedParam it reopens with
// the last item, loadout and slot.
void LoadoutInventory::ProcessEnterState(AppState previousState, AppState currentState, StateParameter parameter) {
    if (ShowsOn(previousState) || !ShowsOn(currentState)) return;
    if (const auto selected = std::dynamic_pointer_cast<LoadoutSelectedParam>(parameter))
        Setup(selected->ForItem, selected->LoadoutIndex, selected->SelectedSlot, selected->ShouldHighlightItem);
    else
        Setup(_item, _loadout, _selectedSlot, false);
    Show();
}

void LoadoutInventory::RefreshState() {
    if (App::GetAppStateManager()->CurrentState() == AppState::LoadoutInventory)
        Setup(_item, _loadout, _selectedSlot, false);
}

void LoadoutInventory::Sync() {
    Setup(_item, _loadout, _selectedSlot, false);
}

void LoadoutInventory::OnToggleSelected(int index) {
    Setup(_item, index, _selectedSlot, false);
}

// Depends on the template's layout: its first child holds the captions, whose second and third
// children are the labels for on and off.
void LoadoutInventory::AddToggle(int index, bool isLastIndex) {
    auto toggle = std::make_unique<LoadoutToggleItem>();
    const Ref<SceneObject> copy = InstatiateItem(_toggleItem, _togglePanel);
    toggle->_toggle = copy->GetComponent<Toggle>();
    const Ref<SceneObject> captions = copy->Child(0);
    toggle->_valueOn = captions->Child(1)->GetComponent<Label>();
    toggle->_valueOff = captions->Child(2)->GetComponent<Label>();
    const std::string caption = isLastIndex ? "+" : ToText(index + 1);
    toggle->_valueOn->SetText(caption);
    toggle->_valueOff->SetText(caption);
    toggle->_index = index;
    // The handler keeps a raw pointer to the toggle item. It stays good when _toggles grows,
    // because the vector moves the unique_ptr and not the object it owns.
    toggle->_toggle->onChanged.Add([item = toggle.get()](bool on) { item->OnToggleSelected(on); });
    toggle->EventToggleSelected.Add(this, &LoadoutInventory::OnToggleSelected);
    _toggles.push_back(std::move(toggle));
}

Ref<SceneObject> LoadoutInventory::InstatiateItem(Ref<SceneObject> itemTemplate, Ref<SceneObject> parent) {
    const Ref<SceneObject> copy = Instantiate(itemTemplate, parent);
    copy->SetActive(true);
    return copy;
}

// Grows the toggle row when the loadout behind the last toggle changes. With "1", "2", "+" and
// index 2, a new "+" is added at index 3 and the old one is renamed "3". At the highest permitted
// index only the caption is set.
void LoadoutInventory::LoadoutUpdated(int loadoutIndex) {
    Setup(_item, loadoutIndex, _selectedSlot, false);
    const int toggles = static_cast<int>(_toggles.size());
    if (loadoutIndex + 1 != toggles) return;
    const int most = GameCatalog::Rules().global.maxLoadouts;
    if (loadoutIndex < most - 1) AddToggle(toggles, true);
    if (loadoutIndex <= most - 1) {
        const std::string caption = ToText(loadoutIndex + 1);
        _toggles[static_cast<size_t>(loadoutIndex)]->_valueOn->SetText(caption);
        _toggles[static_cast<size_t>(loadoutIndex)]->_valueOff->SetText(caption);
    }
}

void LoadoutInventory::FlashFeedback(int loadoutIndex, LoadoutSlots slot) {
    _loadoutItem->FlashFeedback(loadoutIndex, slot);
}

// Stops the pending highlight first, since it refers to an entry that the rebuild may destroy. The
// fields are written before any toggle is switched, because OnToggleSelected passes _item and
// _selectedSlot back into this method and must find the new values there.
void LoadoutInventory::Setup(const std::shared_ptr<BaseItem>& forItem, int loadout, LoadoutSlots selectedSlot,
                             bool shouldHighlightItem) {
    BuildToggles();
    _highlightAndSelectItemRoutine.Stop();
    DisableSelectedItem();
    const int previousLoadout = _loadout;
    const LoadoutSlots previousSlot = _selectedSlot;
    _loadout = loadout;
    _selectedSlot = selectedSlot;
    _item = forItem;

    // Switching a toggle on runs this once more, for the same loadout; the outer call then rebuilds again.
    if (loadout >= 0 && loadout < std::ssize(_toggles) && !_toggles[static_cast<size_t>(loadout)]->_toggle->IsOn()) {
        // The old toggle goes off silently, so that only switching on the new one reports a
        // change.
        if (previousLoadout >= 0 && previousLoadout < std::ssize(_toggles))
            _toggles[static_cast<size_t>(previousLoadout)]->_toggle->SetIsOnSilently(false);
        _toggles[static_cast<size_t>(loadout)]->_toggle->SetIsOn(true);
    }

    _loadoutItem->Setup(loadout, selectedSlot, true);
    _loadoutItem->EventLoadoutSelected.AddOnce(this, &LoadoutInventory::Setup);

    // Hides the lists of all slots; BuildList shows again just the group of the selected one.
    for (const auto* group : {&_heroesContents, &_weaponsContents, &_pistolsContents, &_powerUpsContents})
        for (const Ref<SceneObject>& object : *group) SetShown(object, false);

    // The "+" toggle has an index equal to the number of loadouts, so it counts as not existing:
    // the controls and the list stay hidden for it.
    const bool exists = loadout < std::ssize(App::PrivateUser()->GetLoadouts());
    for (const Ref<SceneObject>& control : {_autoEquip, _optimize, _infoTitle}) SetShown(control, exists);
    if (exists) {
        Ref<CharacterListItem> toHighlight;
        BuildList(selectedSlot, forItem, loadout, toHighlight);
        // An item the player doesn't own is never highlighted, as BuildList looks for it among the
        // owned entries only.
        if (shouldHighlightItem && toHighlight)
            _highlightAndSelectItemRoutine = StartRoutine(HighlightAndSelectItem(toHighlight));
    }
    // A refresh of the same slot keeps the scroll position; only a new slot starts at the top.
    if (previousSlot != selectedSlot) _scrollRect->SetOffset(0);
}

// Rebuilds both lists of a slot from the inventory, owned items and the rest, and returns through
// toHighlight the owned entry that matches forItem. It stays null when there is no match.
void LoadoutInventory::BuildList(LoadoutSlots slot, const std::shared_ptr<BaseItem>& forItem, int loadout,
                                 Ref<CharacterListItem>& toHighlight) {
    const User::PlayerInventory& inventory = App::PrivateUser()->Inventory();
    const auto show = [](const std::vector<Ref<SceneObject>>& group) {
        for (const Ref<SceneObject>& object : group) SetShown(object, true);
    };
    const auto build = [&](const auto& owned, const auto& others, Ref<SceneObject> ownedParent,
                           Ref<SceneObject> othersParent) {
        // Entries are made anew on each build, so the old ones must go first or they would appear
        // twice.
        ownedParent->DestroyChildren();
        othersParent->DestroyChildren();
        AddEntries(owned, ownedParent, forItem, loadout, toHighlight);
        std::shared_ptr<BaseItem> none;
        Ref<CharacterListItem> ignored;
        AddEntries(others, othersParent, none, loadout, ignored);
    };

    switch (slot) {
    case Character: {
        auto owned = Split(inventory.GetAllCharacters(), true), others = Split(inventory.GetAllCharacters(), false);
        // Highest hp level first: levels 3, 7 and 5 come out as 7, 5, 3.
        SortBy(owned, [](const CharacterDataItem& item) { return -item.GetCurrentLevel(CharacterPartIdentifier::hp); });
        SortBy(others, ByLeague);
        show(_heroesContents);
        return build(owned, others, _heroesContent, _heroesNotFoundContent);
    }
    case PrimaryWeapon:
    case SecondaryWeapon: {
        auto weapons = inventory.GetAllWeapons();
        // Drops pistols for the primary slot and everything but pistols for the secondary one.
        std::erase_if(weapons, [&](const auto& weapon) { return IsPistol(weapon) != (slot == SecondaryWeapon); });
        auto owned = Split(weapons, true), others = Split(weapons, false);
        // Must come before the sort by level: that one is stable, so pistols of equal level stay
        // ordered by league.
        if (slot == SecondaryWeapon) SortBy(owned, ByLeague);
        SortBy(owned, [](const WeaponDataItem& item) { return -item.GetCurrentLevel(); });
        SortBy(others, ByLeague);
        show(slot == PrimaryWeapon ? _weaponsContents : _pistolsContents);
        if (slot == PrimaryWeapon) return build(owned, others, _weaponsContent, _weaponsNotFoundContent);
        return build(owned, others, _pistolsContent, _pistolsNotFoundContent);
    }
    case PowerUp1:
    case PowerUp2:
        show(_powerUpsContents);
        // Consumables keep the order in which the inventory gives them.
        return build(Split(inventory.GetAllConsumables(), true), Split(inventory.GetAllConsumables(), false),
                     _powerUpsContent, _powerUpsNotFoundContent);
    }
}

template <class Item>
void LoadoutInventory::AddEntries(const std::vector<std::shared_ptr<Item>>& items, Ref<SceneObject> parent,
                                  const std::shared_ptr<BaseItem>& forItem, int loadout,
                                  Ref<CharacterListItem>& toHighlight) {
    for (const auto& item : items) {
        const auto entry = InstatiateItem(_itemTemplate, parent)->GetComponent<CharacterListItem>();
        entry->EventSelected.Add(this, &LoadoutInventory::ItemSelected);
        entry->Setup(item, loadout);
        // Compares ids, not pointers, so forItem may be a different object for the same item.
        if (forItem && item->GetUniqueId() == forItem->GetUniqueId()) toHighlight = entry;
    }
}

// Waits, clicks the entry, then plays the scale effect if the scene has one. The effect is enabled
// only for its own duration plus the short linger. Setup stops this routine before it rebuilds the
// list.
Routine LoadoutInventory::HighlightAndSelectItem(Ref<CharacterListItem> itemToHighlight) {
    co_await Seconds{HighlightDelay};
    itemToHighlight->Click();
    if (!_selectedItemTweenScale) co_return;
    _selectedItemTweenScale->SetEnabled(true);
    _selectedItemTweenScale->Replay();
    co_await Seconds{_selectedItemTweenScale->Duration() + HighlightLinger};
    _selectedItemTweenScale->SetEnabled(false);
}

// Moves the selection to an entry, scrolls to it and fills the detail card. The order matters: the
// entry's new mark is cleared before the loadout's own marks are updated, and the detail card gets
// its item before RefreshSelectedButtons reads it.
void LoadoutInventory::ItemSelected(Ref<CharacterListItem> item) {
    // The picked entry keeps a frame while its details show beside the list.
    if (_selectedItemInList && _selectedItemInList != item) _selectedItemInList->Selected(false, false);
    _selectedItemInList = item;
    item->Selected(true, false);
    item->SetNewSeen(true);
    _scrollRect->StopMoving();

    // Brings the entry into view, with a little room above it.
    const float entryTop = -(item->GetComponent<LayoutRect>()->AnchoredPosition().y +
                             item->GetObject().Parent()->GetComponent<LayoutRect>()->AnchoredPosition().y);
    _scrollRect->StopMoving();
    // Two scroll routines running together would both write the offset each frame.
    _scrollRoutine.Stop();
    _scrollRoutine = StartRoutine(ScrollToSelected({0, std::max(entryTop - ScrollMargin, 0.0f)}));

    _selectedItem->GetObject().SetActive(true);
    _selectedItem->Setup(item->Item(), _loadout);
    RefreshSelectedButtons();
    switch (_selectedSlot) {
    case Character: _loadoutItem->UpdateCharacterNewTag(); break;
    case PrimaryWeapon:
    case SecondaryWeapon: _loadoutItem->UpdateWeaponNewTag(); break;
    default: _loadoutItem->UpdateConsumableNewTag(); break;
    }
    _selectedItem->Selected(true, true);
}

std::shared_ptr<BaseItem> LoadoutInventory::SelectedItem() const {
    return _selectedItem ? _selectedItem->Item() : nullptr;
}

// Sets the price and buttons from the item on the detail card. Info and upgrade exclude each
// other: an owned item that can be upgraded shows upgrade, and any other shows info.
void LoadoutInventory::RefreshSelectedButtons() {
    const auto item = SelectedItem();
    if (!item) return;
    bool canUpgrade = false;
    // Stays -1 when there is no next upgrade, which leaves the price empty; a price of 0 is still
    // shown as "0".
    int price = -1;
    const auto read = [&](const auto& upgradable) {
        canUpgrade = upgradable.CanUpgradeWithItems();
        if (const auto next = upgradable.GetNextPartUpgrade()) price = next->buyInfo.SoftCurrency().Value();
    };
    if (const auto character = _selectedItem->Current()) read(*character);
    if (const auto weapon = _selectedItem->CurrentWeapon()) read(*weapon);
    if (const auto powerUp = _selectedItem->CurrentConsumable()) read(*powerUp);
    _upgradeCost->SetText(price >= 0 ? ToText(price) : "");

    const bool owned = item->Owned();
    const auto loadout = _loadoutItem->GetLoadout();
    // Looks at the selected slot alone, so an owned item equipped only in another slot still
    // offers the equip button.
    const bool equippedHere = loadout && loadout->IsEquippedInSlot(item->GetUniqueId(), _selectedSlot);
    _selectedItemNotFound->SetActive(!owned);
    _selectedItemEquipped->SetActive(equippedHere);
    _selectedItemEquipButton->SetActive(owned && !equippedHere);
    _selectedItemInfoButton->SetActive(!owned || !canUpgrade);
    _selectedItemUpgradeButton->SetActive(canUpgrade && owned);
}

Routine LoadoutInventory::ScrollToSelected(Vector2 targetPos) {
    const float start = _scrollRect->Offset();
    // The inner max keeps the upper bound from falling below 0, as clamp needs its bounds in
    // order.
    const float target = std::clamp(targetPos.y, 0.0f, std::max(_scrollRect->MaxOffset(), 0.0f));
    for (float t = 0; t < ScrollSeconds; t += Time::Delta()) {
        // The factor 5 is one over ScrollSeconds, so the two must change together. From 100 to
        // 300, the offset at 0.1 seconds is 200.
        _scrollRect->SetOffset(start + (target - start) * std::min(5 * t, 1.0f));
        co_await NextFrame{};
    }
    // The last frame can fall short of the full time, so the end position is set exactly.
    _scrollRect->SetOffset(target);
}

// Leaves the list wherever the scroll had got to.
void LoadoutInventory::StopScrollTo() {
    _scrollRoutine.Stop();
}

// Hides the detail card and its parts; ItemSelected brings the card back, and
// RefreshSelectedButtons decides which parts return.
void LoadoutInventory::DisableSelectedItem() {
    _selectedItem->GetObject().SetActive(false);
    for (const Ref<SceneObject>& part : {_selectedItemEquipButton, _selectedItemInfoButton, _selectedItemUpgradeButton,
                                         _selectedItemEquipped, _selectedItemNotFound})
        part->SetActive(false);
}
