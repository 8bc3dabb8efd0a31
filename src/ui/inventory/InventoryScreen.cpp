/*
 * Runs the armoury window: a list of one category's weapons or of the power-ups, a model preview
 * of the selected item, and the purchase of its next upgrade. FillLists sorts the items, FindIndex
 * turns an item into a position in the sorted list, and UpdateSelected turns _currentIndex back
 * into the selected item, its upgrade panel, events and preview. That order matters, because a
 * refill can move items and leave an old index pointing at another one. The list pulls its cells
 * from the same vectors. A purchase runs as a routine that ends in the WeaponUpgrades state, and
 * ProcessEnterState refreshes the window on the way back.
 */
#include "ui/inventory/InventoryScreen.h"

#include "app/App.h"
#include "combat/weapons/WeaponFittings.h"
#include "core/AppStateManager.h"
#include "core/TutorialSteps.h"
#include "data/EventHub.h"
#include "data/GameData.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "presentation/audio/MenuAudioPlayer.h"
#include "presentation/shell/NotificationManager.h"
#include "presentation/shell/UiKit.h"
#include "services/analytics/Analytics.h"
#include "store/Store.h"
#include "store/SubscriptionPopUp.h"
#include "ui/inventory/EquipInfoPanel.h"
#include "ui/inventory/ModelPreview.h"
#include "ui/inventory/UpgradeFlow.h"
#include "ui/inventory/WeaponList.h"
#include "ui/inventory/WeaponUpgradeScreen.h"
#include "ui/loadout/CharacterListItem.h"

#include <numbers>

using namespace Engine;
using Purchasing::Currency;
namespace Tutorial = Constants::TutorialSteps;

DESCRIBE(InventoryScreen,
         FIELDS(_weaponCellHeight, _weaponPivot, _defaultWeaponPivot, _vfxLevelUp, _listItem, _listScroller, _onSelect,
                _onSelectConsumable, _categoryTabsPanel, _categoryTabTemplate, _silencerButtonObject, _weaponTabsOrder,
                _tutorialBlocker, _tutorialBackButtonBlocker, _tutorialHand, _buySuccess, _canUpgradeButton,
                _cantUpgradeObject, _upgradeButton, _cantUpgradeButton, _canUpgradeCards, _canUpgradeCost, _canXpReward,
                _cantUpgradeCards, _cantUpgradeCost, _cantXpReward, _needMoreXCardsKey, _need1MoreCardKey,
                _equipInfoPanel, _delayToOpenSubscriptionPopup, _onPreviewModel, _partHighlight),
         PROPERTIES(SelectedCategory, CurrentIndex, InstantiatedItemId),
         METHODS(WeaponTabSelected, RefreshList, RefreshAfterEquip, OnClickSilencer, SortByClick, BuyUpgrade))

namespace {

// Progress per second of the list's glide: at 2, the run from 0 to 1 takes half a second.
constexpr float GlideSpeed = 2;

User::TutorialStepper& Stepper() {
    return App::PrivateUser()->Tutorial().tutorialStepper;
}

// A negative index or one past the end gives null, which also covers index 0 of an empty list, the
// value FindIndex returns when it finds nothing.
template <class Item> std::shared_ptr<Item> At(const std::vector<std::shared_ptr<Item>>& items, int index) {
    return index >= 0 && index < std::ssize(items) ? items[static_cast<size_t>(index)] : nullptr;
}

} // namespace

// Eases from 0 to nearly 1 as the squared sine of 5x/pi: 0 gives 0, 0.5 gives about 0.51 and 1
// gives about 0.9996. It does not quite reach 1 and falls again beyond it, so the caller must set
// the end position itself.
float InventoryScreen::TryGoEase(float x) {
    const double s = std::sin(static_cast<double>(5 * x) / std::numbers::pi);
    return static_cast<float>(s * s);
}

// The hub keeps callbacks to this object, so each one added here has its counterpart in Finish.
void InventoryScreen::Init() {
    WindowBase::Init();
    const Ref<EventHub> hub = App::GetEventHub();
    hub->LevelChanged.Add(this, &InventoryScreen::LevelChanged);
    hub->ItemIsNewChanged.Add(this, &InventoryScreen::MarkForRefresh);
    hub->ItemSkinChanged.Add(this, &InventoryScreen::OnItemSkinChanged);
}

void InventoryScreen::Finish() {
    // The app may already be gone when the window closes during shutdown, and then there is no hub
    // to leave.
    if (App::IsValid()) {
        const Ref<EventHub> hub = App::GetEventHub();
        hub->LevelChanged.Remove(this, &InventoryScreen::LevelChanged);
        hub->ItemIsNewChanged.Remove(this, &InventoryScreen::MarkForRefresh);
        hub->ItemSkinChanged.Remove(this, &InventoryScreen::OnItemSkinChanged);
    }
    WindowBase::Finish();
}

void InventoryScreen::OnFrame() {
    // Several marks before a frame cost one refresh. The flag is cleared before the call, so a
    // mark made during RefreshList is kept for the next frame.
    if (std::exchange(_pendingRefresh, false)) RefreshList();
}

void InventoryScreen::OnDisabled() {
    // Without this a delayed subscription pop-up could open after the player has left the window.
    StopShowSubscriptionRoutine();
}

void InventoryScreen::ProcessEnterState(AppState previousState, AppState currentState, StateParameter parameter) {
    if (previousState == AppState::WeaponUpgrades && currentState == AppState::Weapons) {
        // Back from an upgrade's presentation: the item shows its new level, and its button works again.
        RefreshList();
        EnableUpgradeButton(true);
        return;
    }
    // Moves between two states that both show this window need no new setup, and states that do
    // not show it are ignored.
    if (ShowsOn(previousState) || !ShowsOn(currentState)) return;
    if (_weaponTabs.empty()) SetupWeaponTabs();
    FillLists();
    // On the first opening the list starts at the equipped weapon of the selected category, or at
    // the top if there is none.
    if (!_initialized && !OnPowerUps()) {
        const auto equipped = App::PrivateUser()->Inventory().EquippedWeapons();
        const auto first =
            std::ranges::find_if(equipped, [&](const auto& weapon) { return weapon->Category() == _selectedCategory; });
        _currentIndex = first == equipped.end() ? 0 : FindIndex(*first);
    }
    // Connects the list once. Each caller has filled the lists by then, as the list asks this
    // object for its size and cells.
    const auto ensureSource = [this] {
        if (!_initialized) _listScroller->SetSource(Ref<IListSource>(this));
        _initialized = true;
    };
    // A parameter names the item to show. Its tab is chosen first, because WeaponTabSelected
    // refills the lists and makes its own selection, and HighlightWeapon then replaces that with
    // the named item. In the reverse order the tab would override the item, and FindIndex would
    // search the wrong category.
    if (const auto upgradable = std::dynamic_pointer_cast<UpgradableWeaponStateParameter>(parameter)) {
        WeaponTabSelected(upgradable->Weapon->Category());
        ensureSource();
        HighlightWeapon(upgradable->Weapon, false);
    } else if (const auto fresh = std::dynamic_pointer_cast<NewWeaponStateParameter>(parameter)) {
        WeaponTabSelected(fresh->Weapon->Category());
        ensureSource();
        HighlightWeapon(fresh->Weapon, true);
    } else if (const auto consumable = std::dynamic_pointer_cast<UpgradableConsumableStateParameter>(parameter)) {
        // Power-ups share the special tab, whatever the item.
        WeaponTabSelected(WeaponCategory::special);
        ensureSource();
        HighlightWeapon(consumable->Consumable, false);
    } else if (_initialized) {
        _listScroller->SetScrollPosition(0);
    } else {
        ensureSource();
    }

    Show();
    CheckTutorialIndicator();
    UpdateSelected();
    // The calls above may have started a glide already; two at once would both write the scroll
    // position.
    _scrollRoutine.Stop();
    _scrollRoutine = StartRoutine(ScrollToIndex(_currentIndex));
    SetShown(_vfxLevelUp, false);
    EnableUpgradeButton(true);
}

// Does nothing unless the Weapons state is current and the tabs exist. It drops the selected
// weapon and jumps to the top without a glide, and UpdateSelected then selects the first item.
void InventoryScreen::RefreshState() {
    if (App::GetAppStateManager()->CurrentState() != AppState::Weapons || _weaponTabs.empty()) return;
    FillLists();
    _selected = nullptr;
    _currentIndex = 0;
    _listScroller->SetScrollPosition(0);
    UpdateSelected();
    CheckTutorialIndicator();
    EnableUpgradeButton(true);
}

// The first category in the configured order starts selected, or automatic if the order is empty.
// Old tabs are destroyed first, so a second call does not double them.
void InventoryScreen::SetupWeaponTabs() {
    _selectedCategory = _weaponTabsOrder.empty() ? WeaponCategory::automatic : _weaponTabsOrder.front();
    _categoryTabsPanel->DestroyChildren();
    _weaponTabs.clear();
    for (const WeaponCategory category : _weaponTabsOrder) {
        const Ref<WeaponTab> tab = Instantiate(_categoryTabTemplate, _categoryTabsPanel);
        tab->GetObject().SetActive(true);
        tab->Setup(category);
        tab->EventCategorySelected.Add(this, &InventoryScreen::WeaponTabSelected);
        tab->SetSelected(_selectedCategory);
        _weaponTabs[category] = tab;
    }
}

// Clears the selected weapon so that RefreshList picks a new one in this category. The selected
// power-up is kept, so coming back to the power-ups finds it again.
void InventoryScreen::WeaponTabSelected(WeaponCategory category) {
    EnableUpgradeButton(true);
    _selectedCategory = category;
    for (const auto& [_, tab] : _weaponTabs) tab->SetSelected(category);
    SetShown(_silencerButtonObject, category == WeaponCategory::automatic);
    _selected = nullptr;
    RefreshList();
}

void InventoryScreen::RefreshTabs() {
    for (const auto& [_, tab] : _weaponTabs) tab->RefreshAlertsAndTips();
}

std::vector<std::shared_ptr<WeaponDataItem>> InventoryScreen::GetOrdered(WeaponCategory category) const {
    auto weapons = App::PrivateUser()->Inventory().GetAllWeapons();
    std::erase_if(weapons, [&](const auto& weapon) { return weapon->Category() != category; });
    // False sorts before true, so owned weapons lead, then lower leagues, then lower rarity
    // values. An owned weapon of league 5 comes before one of league 1 that is not owned. The
    // stable sort keeps the inventory's order among equals.
    std::ranges::stable_sort(weapons, std::less{}, [](const auto& weapon) {
        return std::tuple(!weapon->Owned(), weapon->Data()->UnlockedLeague(), weapon->Data()->GetRarity());
    });
    return weapons;
}

void InventoryScreen::FillLists() {
    _weaponsForCategory = GetOrdered(_selectedCategory);
    const auto user = App::PrivateUser();
    _consumablesForCategory = user->Inventory().GetAllConsumables();
    // Owned power-ups lead. The loadout index is negated, so loadout 2 sorts as -2 before loadout
    // 0, and an unequipped item, whose index is negative, turns positive and follows the equipped
    // ones. Rarity and then league settle the rest.
    std::ranges::stable_sort(_consumablesForCategory, std::less{}, [&](const auto& item) {
        return std::tuple(!item->Owned(), -user->ItemEquippedInLoadout(item->GetUniqueId()), item->Data()->GetRarity(),
                          item->Data()->UnlockedLeague());
    });
}

// Keeps the current selection if there is one, and finds its new position after the refill.
// Otherwise it prefers an equipped item that can be upgraded right now, and falls back to the
// first cell.
void InventoryScreen::RefreshList() {
    RefreshTabs();
    FillLists();
    _scrollRoutine.Stop();
    const auto user = App::PrivateUser();
    if (OnPowerUps()) {
        if (!_selectedConsumable) {
            const auto equipped = user->GetEquippedConsumables();
            const auto first =
                std::ranges::find_if(equipped, [](const auto& item) { return item->CanUpgradeWithItems(); });
            if (first != equipped.end()) _selectedConsumable = *first;
        }
        _currentIndex = FindIndex(_selectedConsumable);
    } else {
        if (!_selected) {
            const auto equipped = user->GetEquippedWeapons();
            // Walks the sorted list rather than the equipped weapons, so the match nearest the top
            // wins and it surely belongs to this category.
            for (const auto& weapon : _weaponsForCategory)
                if (std::ranges::find(equipped, weapon) != equipped.end() && weapon->CanUpgradeWithItems()) {
                    _selected = weapon;
                    break;
                }
        }
        _currentIndex = FindIndex(_selected);
    }
    _scrollRoutine = StartRoutine(ScrollToIndex(_currentIndex));
    UpdateSelected();
    CheckTutorialIndicator();
}

void InventoryScreen::SortNow() {
    FillLists();
    _currentIndex = FindIndex(_selected);
    UpdateSelected();
}

void InventoryScreen::SortByClick() {
    ++_filter;
    SortNow();
}

// Compares ids rather than pointers, so another object for the same item still matches. Null and
// not found both give 0, which selects the first cell; check the list itself if you need to know
// whether the item is there.
int InventoryScreen::FindIndex(const std::shared_ptr<BaseItem>& item) const {
    if (!item) return 0;
    const auto same = [&](const auto& each) { return each->GetUniqueId() == item->GetUniqueId(); };
    if (OnPowerUps()) {
        const auto found = std::ranges::find_if(_consumablesForCategory, same);
        return found == _consumablesForCategory.end() ? 0 : static_cast<int>(found - _consumablesForCategory.begin());
    }
    const auto found = std::ranges::find_if(_weaponsForCategory, same);
    return found == _weaponsForCategory.end() ? 0 : static_cast<int>(found - _weaponsForCategory.begin());
}

std::shared_ptr<WeaponDataItem> InventoryScreen::GetWeaponItem(int index) const {
    return At(_weaponsForCategory, index);
}

std::shared_ptr<ConsumableDataItem> InventoryScreen::GetConsumableItem(int index) const {
    return At(_consumablesForCategory, index);
}

int InventoryScreen::ListSize() const {
    return static_cast<int>(OnPowerUps() ? _consumablesForCategory.size() : _weaponsForCategory.size());
}

// Both upgrade panels are hidden first and SetupUpgradePanel shows at most one, so an item not
// owned or without a further upgrade leaves both hidden. An empty list returns early and keeps the
// previous preview.
void InventoryScreen::UpdateSelected() {
    _canUpgradeButton->SetActive(false);
    _cantUpgradeObject->SetActive(false);
    // SetupUpgradePanel adds a handler each time, so without clearing, one click would show the
    // messages of items selected before.
    _cantUpgradeButton->onClick.Clear();
    if (OnPowerUps()) {
        const auto consumable = GetConsumableItem(_currentIndex);
        if (!consumable) return;
        if (const auto tab = _weaponTabs.find(WeaponCategory::special); tab != _weaponTabs.end())
            tab->second->RefreshAlertsAndTips();
        if (consumable->Owned()) SetupUpgradePanel(*consumable);
        _onSelectConsumable.Raise(consumable);
        weaponRenderers.clear();
        _selectedConsumable = consumable;
        ShowWeapon(*consumable);
    } else {
        const auto weapon = GetWeaponItem(_currentIndex);
        if (!weapon) return;
        if (const auto tab = _weaponTabs.find(weapon->Category()); tab != _weaponTabs.end())
            tab->second->RefreshAlertsAndTips();
        if (weapon->Owned()) SetupUpgradePanel(*weapon);
        _onSelect.Raise(weapon);
        // These renderers may belong to the model that ShowWeapon is about to destroy. For a
        // weapon ShowPreviewRenderers fills the list again; for a power-up it stays empty.
        weaponRenderers.clear();
        _selected = weapon;
        ShowWeapon(*weapon);
    }
    // Redraws the cells once the selection is stored, since GetCellView compares against it to
    // mark the selected card. On the first opening the scroll view may not exist yet.
    if (_listScroller->GetScrollView()) _listScroller->ReloadInPlace();
}

// The next upgrade is read only inside the two branches, where the item has said it can be
// upgraded. The experience reward is shown for weapons alone, so those lines are compiled only for
// them.
template <class Item> void InventoryScreen::SetupUpgradePanel(const Item& item) {
    const auto next = item.GetNextPartUpgrade();
    constexpr bool isWeapon = std::is_same_v<Item, WeaponDataItem>;
    if (item.CanUpgradeWithItems()) {
        SetNumber(_canUpgradeCost, next->buyInfo.SoftCurrency().Value());
        SetNumber(_canUpgradeCards, next->buyInfo.ItemCurrency().Value());
        if constexpr (isWeapon) SetNumber(_canXpReward, next->reward.xp);
        _canUpgradeButton->SetActive(true);
    } else if (item.CanUpgrade()) {
        const int price = next->buyInfo.ItemCurrency().Value();
        SetNumber(_cantUpgradeCost, next->buyInfo.SoftCurrency().Value());
        SetText(_cantUpgradeCards, ToText(item.Amount()) + "/" + ToText(price));
        if constexpr (isWeapon) SetNumber(_cantXpReward, next->reward.xp);
        // Holding 7 cards at a price of 10 shows "7/10" and leaves 3 missing. That number goes
        // into the message, unless NeedsOneCard chooses the fixed wording.
        const int missing = price - item.Amount();
        const std::string message =
            NeedsOneCard(missing) ? _need1MoreCardKey->GetLocalized() : _needMoreXCardsKey->GetLocalized(missing);
        // The text is captured by value because the click comes long after this method's locals
        // are gone.
        _cantUpgradeButton->onClick.Add([text = Text::ToUpper(message)] { NotificationManager::Toast(text); });
        _cantUpgradeObject->SetActive(true);
    }
}

void InventoryScreen::ItemSelectedOnClick(Ref<WeaponInventoryItem> cell) {
    _currentIndex = cell->DataIndex();
    UpdateSelected();
    EnableUpgradeButton(true);
}

void InventoryScreen::HighlightWeapon(const std::shared_ptr<WeaponDataItem>& weapon, bool newWeapon) {
    HighlightItem(weapon, newWeapon);
}

void InventoryScreen::HighlightWeapon(const std::shared_ptr<ConsumableDataItem>& consumable, bool newWeapon) {
    HighlightItem(consumable, newWeapon);
}

void InventoryScreen::HighlightItem(const std::shared_ptr<BaseItem>& item, bool newItem) {
    // A new item gets the item panel's tutorial hand while it is being selected, and only then.
    _equipInfoPanel->ForceTutorialHand(newItem);
    // The index is found before the selection is cleared, and UpdateSelected then selects whatever
    // stands there. An item outside the current lists would give the first cell, so its tab must
    // be chosen beforehand.
    _currentIndex = FindIndex(item);
    _selected = nullptr;
    _selectedConsumable = nullptr;
    UpdateSelected();
    _scrollRoutine.Stop();
    _scrollRoutine = StartRoutine(ScrollToIndex(_currentIndex));
    CheckTutorialIndicator();
    _equipInfoPanel->ForceTutorialHand(false);
}

// Glides until the cell is in the middle of the view, as far as the ends of the list allow. The
// scroll view may appear some frames after the window, so the routine waits for it before
// measuring anything.
Routine InventoryScreen::ScrollToIndex(int index) {
    while (!_listScroller->GetScrollView()) co_await NextFrame{};
    const int count = ListSize();
    const float view = _listScroller->ViewSize();
    const Insets padding = _listScroller->Padding();
    const float cell = static_cast<float>(_weaponCellHeight);
    // The farthest scroll position. Ten cells of 100 with spacing 10, a view of 400 and no padding
    // give 1000 - 400 + 90 = 690.
    const float end = cell * static_cast<float>(count) - view + padding.top + padding.bottom +
                      _listScroller->Spacing() * static_cast<float>(std::max(count - 1, 0));
    // Puts the cell's middle at the view's middle: a cell at 440, 100 high in a view of 400, wants
    // 440 - 200 + 50 = 290. An index past the end, as in an empty list, scrolls to the top.
    const float wanted = index < count ? _listScroller->PositionOfCell(index) - view / 2 + cell / 2 : 0;
    // A list shorter than its view has nowhere to go.
    const float target = end <= 0 ? 0 : std::clamp(wanted, 0.0f, end);
    const float start = _listScroller->ScrollPosition();
    for (float factor = 0; factor < 1;) {
        // Scaling by the frame time makes the glide last equally long at any frame rate.
        factor += GlideSpeed * Time::Delta();
        _listScroller->SetScrollPosition(start + (target - start) * TryGoEase(factor));
        co_await NextFrame{};
    }
    // The last step can overshoot: a factor of 1.1 eases to about 0.97, short of the goal. This
    // lands exactly on it.
    _listScroller->SetScrollPosition(target);
}

int InventoryScreen::GetNumberOfCells(RecyclingList&) {
    return ListSize();
}

float InventoryScreen::GetCellViewSize(RecyclingList&, int) {
    return static_cast<float>(_weaponCellHeight);
}

// A recycled cell may have shown another item, so its content, selection mark, scale and
// visibility are all set again. The selection is matched by id, so the mark follows the item when
// sorting moves it.
Ref<ListCell> InventoryScreen::GetCellView(RecyclingList& list, int dataIndex, int) {
    const Ref<WeaponInventoryItem> cell = list.TakeCell(_listItem);
    const std::shared_ptr<BaseItem> item = OnPowerUps()
                                               ? std::static_pointer_cast<BaseItem>(GetConsumableItem(dataIndex))
                                               : std::static_pointer_cast<BaseItem>(GetWeaponItem(dataIndex));
    cell->Setup(item, WeaponInventoryItem::CellType::Weapon);
    const std::shared_ptr<BaseItem> selected = OnPowerUps() ? std::static_pointer_cast<BaseItem>(_selectedConsumable)
                                                            : std::static_pointer_cast<BaseItem>(_selected);
    cell->Card()->Selected(selected && item->GetUniqueId() == selected->GetUniqueId(), true);
    cell->GetObject().SetLocalScale(Vector3::One);
    cell->GetObject().SetActive(true);
    cell->EventItemSelected.AddOnce(this, &InventoryScreen::ItemSelectedOnClick);
    return cell;
}

void InventoryScreen::ResetPivot() {
    _weaponPivot->SetLocalPosition(_defaultWeaponPivot->LocalPosition());
    _weaponPivot->SetRotation(_defaultWeaponPivot->Rotation());
}

void InventoryScreen::ClearWeaponPreview() {
    _weaponPivot->DestroyChildren();
}

// The same item keeps its model and the pivot's pose, so reselecting or refreshing does not reset
// the view.
void InventoryScreen::InstantiatePreview(Ref<SceneObject> previewTemplate, UniqueId itemId) {
    if (itemId != _instantiatedItemId && previewTemplate) {
        ClearWeaponPreview();
        ResetPivot();
        _spawnedWeapon = Instantiate(previewTemplate, _weaponPivot);
        _spawnedWeapon->SetActive(true);
        _spawnedWeapon->SetLocalPose(Vector3::Zero, Quaternion::Identity);
        _spawnedWeapon->SetLocalScale(Vector3::One);
        _spawnedWeapon->SetLayerRecursively(ModelPreview::Layer);
    }
    _instantiatedItemId = itemId;
}

void InventoryScreen::ShowWeapon(const ConsumableDataItem& consumable) {
    InstantiatePreview(consumable.Data()->StorePreviewTemplate(), consumable.GetUniqueId());
}

void InventoryScreen::ShowWeapon(const WeaponDataItem& weapon) {
    InstantiatePreview(weapon.StoreWeaponTemplate(), weapon.GetUniqueId());
    ShowPreviewRenderers();
    // The old swapper may belong to a destroyed model, so it is dropped before the early return. A
    // VIP then sees the silencer on, others see it off.
    _swapperComponent = nullptr;
    if (!App::GetGameData().Info().featureToggle.vipEnabled || !_spawnedWeapon) return;
    _swapperComponent = _spawnedWeapon->GetComponentInChildren<SilencerModelSwapper>();
    if (_swapperComponent) SetSilencer(App::PrivateUser()->HasVip());
}

// A new skin leaves the item's id unchanged, and InstantiatePreview would keep the old model, so
// the model is replaced here directly. Changes to items other than the selected weapon need no
// redraw.
void InventoryScreen::OnItemSkinChanged(BaseItem& item) {
    if (!_selected || &item != _selected.get()) return;
    ClearWeaponPreview();
    ResetPivot();
    _spawnedWeapon = Instantiate(_selected->StoreWeaponTemplate(), _weaponPivot);
    _spawnedWeapon->SetActive(true);
    _spawnedWeapon->SetLayerRecursively(ModelPreview::Layer);
    ShowPreviewRenderers();
}

void InventoryScreen::ShowPreviewRenderers() {
    weaponRenderers.clear();
    if (!_spawnedWeapon) return;
    for (const Ref<Renderer>& renderer : _spawnedWeapon->GetComponentsInChildren<Renderer>()) {
        // Adds the highlight as a second material. The count check makes this repeatable:
        // UpdateSelected often comes back with the same model, and a renderer that already has two
        // materials is left alone.
        if (_partHighlight && renderer->MaterialCount() < 2) {
            std::vector<Ref<Material>> materials{renderer->SharedMaterial(0), _partHighlight};
            renderer->SetMaterials(std::move(materials));
        }
        weaponRenderers.push_back(renderer);
    }
    _onPreviewModel.Raise(weaponRenderers);
}

void InventoryScreen::SetSilencer(bool on) {
    if (!App::GetGameData().Info().featureToggle.vipEnabled || !_swapperComponent) return;
    _swapperComponent->SetSilencer(on);
    // Taking the silencer off also cancels the offer it led to, for instance when a player without
    // VIP selects another weapon that has a swapper.
    if (!on) StopShowSubscriptionRoutine();
}

// Lets a player without VIP see the silencer before the offer opens. The earlier wait is stopped
// first, so repeated clicks restart the delay instead of queueing several pop-ups.
void InventoryScreen::OnClickSilencer() {
    if (App::PrivateUser()->HasVip()) return;
    StopShowSubscriptionRoutine();
    SetSilencer(true);
    _subscriptionPopUpRoutine = StartRoutine(ShowSubscriptionPopUp());
}

Routine InventoryScreen::ShowSubscriptionPopUp() {
    co_await Seconds{_delayToOpenSubscriptionPopup};
    SubscriptionPopUp::Open(SubscriptionPopUp::FromSilencerButton);
}

// The step is advanced before it is checked, so the indicators show the result. Sub-step 1 shows
// the blocker and the hand, 2 to 6 show the back button's blocker, and otherwise all three are
// hidden.
void InventoryScreen::CheckTutorialIndicator() {
    if (!App::IsValid() || !App::PrivateUser()) return;
    User::TutorialStepper& stepper = Stepper();
    stepper.AdvanceCurrentStep(Tutorial::MenuUpgradeWeapon, 0);
    const bool atFirst = stepper.CheckCurrentStep(Tutorial::MenuUpgradeWeapon, {1});
    const bool later = stepper.CheckCurrentStep(Tutorial::MenuUpgradeWeapon, {2, 3, 4, 5, 6});
    if (atFirst) {
        if (const Ref<Tweener> tween = _tutorialBlocker->GetComponent<Tweener>()) tween->Replay();
    }
    _tutorialBlocker->SetActive(atFirst);
    _tutorialHand->SetActive(atFirst);
    _tutorialBackButtonBlocker->SetActive(later);
}

void InventoryScreen::EnableUpgradeButton(bool enable) {
    _upgradeButton->SetInteractable(enable);
}

void InventoryScreen::BuyUpgrade() {
    if (MenuAudioPlayer::IsValid()) MenuAudioPlayer::Instance()->ButtonUpgrade();
    if (OnPowerUps()) {
        if (_selectedConsumable) StartRoutine(BuyUpgradeRoutine(_selectedConsumable));
    } else if (_selected) {
        StartRoutine(BuyUpgradeRoutine(_selected));
    }
}

// The routine holds its own pointer to the item, so a new selection during the order does not
// change what is bought.
template <class Item> Routine InventoryScreen::BuyUpgradeRoutine(std::shared_ptr<Item> item) {
    const auto level = item->GetNextPartUpgrade();
    if (!level) co_return;
    // A local object, so its destructor runs on each way out, including the early returns below.
    // After a success the button is enabled again when ProcessEnterState sees the return from the
    // upgrade screen.
    UpgradeFlow::ButtonHold hold(_upgradeButton);
    if (!UpgradeFlow::CheckCanBuy(*level, Currency::SoftItem)) co_return;
    constexpr bool isWeapon = std::is_same_v<Item, WeaponDataItem>;
    if constexpr (isWeapon)
        for (int step = 1; step <= 5; ++step) Stepper().AdvanceCurrentStep(Tutorial::MenuUpgradeWeapon, step);

    const char* kind = isWeapon ? "WeaponUpgrade" : "ConsumableUpgrade";
    // Read before the order, because the upgrade screen needs the old attributes and the item will
    // have the new ones by then.
    const auto before = item->CurrentAttributes();
    // Waits for the order. A failed one ends here, with no report, no upgrade screen and no
    // success event.
    if (!co_await UpgradeFlow::PlaceOrder(level, kind, item->Data()->Info().name, level->PartName())) co_return;
    hold.Succeeded();
    UpgradeFlow::ReportUpgrade(*level, *item);
    ShowUpgradeScreen(item, before);
    _buySuccess.Raise();
}

template <class Item, class Params>
void InventoryScreen::ShowUpgradeScreen(const std::shared_ptr<Item>& item, const Params& before) {
    // This runs after a wait, during which the app may have shut down.
    if (!App::IsValid()) return;
    StateParameter parameter;
    if constexpr (std::is_same_v<Item, WeaponDataItem>)
        parameter = std::make_shared<UpgradeScreenWeaponStateParameter>(item, before);
    else
        parameter = std::make_shared<UpgradeScreenConsumableStateParameter>(item, before);
    App::GetAppStateManager()->GoToState(AppState::WeaponUpgrades, parameter);
}
