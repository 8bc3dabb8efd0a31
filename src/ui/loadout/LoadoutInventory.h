#pragma once
#include "base/Event.h"
#include "core/StateParameter.h"
#include "data/user/Loadout.h"
#include "presentation/shell/InfoPopupData.h"
#include "presentation/shell/UiTypes.h"
#include "presentation/shell/WindowBase.h"

class BaseItem;
class CharacterListItem;
class LoadoutMenuItem;

/// Opens the loadout window on a loadout and slot, looking for an item.
struct LoadoutSelectedParam final : Framework::IStateParameter {
    LoadoutSelectedParam(std::shared_ptr<BaseItem> forItem, int loadoutIndex, User::LoadoutSlots selectedSlot,
                         bool shouldHighlightItem)
        : ForItem(std::move(forItem)),
          LoadoutIndex(loadoutIndex),
          SelectedSlot(selectedSlot),
          ShouldHighlightItem(shouldHighlightItem) {}

    /// May be null.
    std::shared_ptr<BaseItem> ForItem;
    int LoadoutIndex;
    User::LoadoutSlots SelectedSlot;
    bool ShouldHighlightItem;
};

/// One numbered toggle of the loadout window, or the "+" of the next loadout.
struct LoadoutToggleItem {
    Ref<Engine::Label> _valueOn, _valueOff;
    Ref<Engine::Toggle> _toggle;
    int _index = 0;
    Event<int> EventToggleSelected;

    /// A toggle switched off says nothing.
    void OnToggleSelected(bool selected) {
        if (selected && EventToggleSelected.HasHandlers()) EventToggleSelected.Raise(_index);
    }
};

/// The window in which the player fills one slot of a loadout at a time: the loadout toggles, the loadout's card,
/// the items that fit the slot, owned ones first, and the picked item with its equip, info and upgrade buttons.
class LoadoutInventory final : public WindowBase {
    ENGINE_COMPONENT(LoadoutInventory)

public:
    using LoadoutSlots = User::LoadoutSlots;
    using LoadoutSelectedParam = ::LoadoutSelectedParam;
    using LoadoutToggleItem = ::LoadoutToggleItem;

    /// `loadout` beyond the player's shows the card that sells the next one, and no list.
    void Setup(const std::shared_ptr<BaseItem>& forItem, int loadout, LoadoutSlots selectedSlot,
               bool shouldHighlightItem);
    void OnToggleSelected(int index);
    void Sync();
    void LoadoutUpdated(int loadoutIndex);
    void FlashFeedback(int loadoutIndex, LoadoutSlots slot);
    void ItemSelected(Ref<CharacterListItem> item);
    void StopScrollTo();
    void DisableSelectedItem();

    // The edits behind the buttons.
    void EquipItem();
    void PerformEquipItem();
    void GoToItem();
    void UpgradeItem();
    void AutoEquipLoadout();
    void OptimizeLoadout();

    int EditedLoadout() const { return _loadout; }
    LoadoutSlots SelectedSlot() const { return _selectedSlot; }

protected:
    void Init() override;
    void Finish() override;
    void ProcessEnterState(AppState previousState, AppState currentState, StateParameter parameter) override;
    void RefreshState() override;

private:
    /// Once the player is known: one toggle for each loadout, and the "+" of the next while more can be bought.
    void BuildToggles();
    void AddToggle(int index, bool isLastIndex);
    Ref<Engine::SceneObject> InstatiateItem(Ref<Engine::SceneObject> itemTemplate, Ref<Engine::SceneObject> parent);
    void BuildList(LoadoutSlots slot, const std::shared_ptr<BaseItem>& forItem, int loadout,
                   Ref<CharacterListItem>& toHighlight);
    template <class Item>
    void AddEntries(const std::vector<std::shared_ptr<Item>>& items, Ref<Engine::SceneObject> parent,
                    const std::shared_ptr<BaseItem>& forItem, int loadout, Ref<CharacterListItem>& toHighlight);
    void RefreshSelectedButtons();
    /// The overlay's item, whatever its kind.
    std::shared_ptr<BaseItem> SelectedItem() const;

    Routine HighlightAndSelectItem(Ref<CharacterListItem> itemToHighlight);
    Routine ScrollToSelected(Vector2 targetPos);
    Routine BuyUpgradeCharacter();
    Routine BuyUpgradeWeapon();
    Routine BuyUpgradeConsumable();
    template <class Item> Routine BuyUpgrade(std::shared_ptr<Item> item, const char* kind);
    /// Asks the game server for the loadout's contents, and takes them into the loadout that was asked about.
    Routine AutoLoadoutTask(bool optimize = false);
    Routine OptimizeTask() { return AutoLoadoutTask(true); }

    Ref<Engine::SceneObject> _itemTemplate;
    std::vector<Ref<Engine::SceneObject>> _heroesContents, _weaponsContents, _pistolsContents, _powerUpsContents;
    Ref<Engine::SceneObject> _heroesContent, _heroesNotFoundContent, _weaponsContent, _weaponsNotFoundContent;
    Ref<Engine::SceneObject> _pistolsContent, _pistolsNotFoundContent, _powerUpsContent, _powerUpsNotFoundContent;
    Ref<LoadoutMenuItem> _loadoutItem;
    Ref<Engine::ScrollView> _scrollRect;
    Ref<CharacterListItem> _selectedItem;
    Ref<Engine::SceneObject> _selectedItemEquipButton, _selectedItemInfoButton, _selectedItemUpgradeButton;
    Ref<Engine::SceneObject> _selectedItemEquipped, _selectedItemNotFound;
    Ref<Engine::Label> _upgradeCost;
    InfoPopupData _swapItemPopUpData, _invalidSwapPopUpData;
    Ref<Engine::SceneObject> _autoEquip, _optimize;
    Ref<Engine::SceneObject> _toggleItem, _togglePanel;
    Ref<Engine::SceneObject> _infoTitle;
    Ref<LocalizationKey> _loadoutAlreadyFilled, _loadoutAlreadyOptimized;

    std::vector<std::unique_ptr<LoadoutToggleItem>> _toggles;
    int _loadout = 0;
    LoadoutSlots _selectedSlot = LoadoutSlots::Character;
    std::shared_ptr<BaseItem> _item;
    Ref<CharacterListItem> _selectedItemInList;
    Ref<Engine::Tweener> _selectedItemTweenScale;
    RoutineHandle _highlightAndSelectItemRoutine, _scrollRoutine;
};
