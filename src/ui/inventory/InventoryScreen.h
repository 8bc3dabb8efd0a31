#pragma once
#include "core/UniqueId.h"
#include "data/items/ItemKinds.h"
#include "engine/scene/SceneEvent.h"
#include "engine/ui/RecyclingList.h"
#include "presentation/shell/UiTypes.h"
#include "presentation/shell/WindowBase.h"
#include "ui/inventory/InventoryStateParameters.h"

#include <map>

class BaseItem;
class GameRewardData;
class ConsumableDataItem;
class EquipInfoPanel;
class SilencerModelSwapper;
class WeaponDataItem;
class WeaponInventoryItem;
class WeaponTab;
namespace Engine {
class Material;
class Renderer;
} // namespace Engine

/// What the armoury raises when a weapon, or a power-up, is picked.
using WeaponSelectEvent = SceneEvent<std::shared_ptr<WeaponDataItem>>;
using ConsumableSelectEvent = SceneEvent<std::shared_ptr<ConsumableDataItem>>;
/// What the armoury raises when a weapon's model is in the preview: its renderers, each with the part highlight as
/// its second material.
using PreviewRenderersEvent = SceneEvent<std::vector<Ref<Engine::Renderer>>>;

/// The armoury: the player's weapons by category, and a tab of power-ups, in a list; the selected one turns in a 3D
/// preview, and its upgrade panel sells the next level for cards and coins.
class InventoryScreen final : public WindowBase, public Engine::IListSource {
    ENGINE_COMPONENT(InventoryScreen)

public:
    using UpgradableWeaponStateParameter = ::UpgradableWeaponStateParameter;
    using NewWeaponStateParameter = ::NewWeaponStateParameter;
    using UpgradableConsumableStateParameter = ::UpgradableConsumableStateParameter;

    int GetNumberOfCells(Engine::RecyclingList& list) override;
    float GetCellViewSize(Engine::RecyclingList& list, int dataIndex) override;
    Ref<Engine::ListCell> GetCellView(Engine::RecyclingList& list, int dataIndex, int cellIndex) override;

    void WeaponTabSelected(WeaponCategory category);
    void RefreshList();
    void RefreshAfterEquip() { RefreshList(); }
    void ItemSelectedOnClick(Ref<WeaponInventoryItem> cell);
    void HighlightWeapon(const std::shared_ptr<WeaponDataItem>& weapon, bool newWeapon);
    void HighlightWeapon(const std::shared_ptr<ConsumableDataItem>& consumable, bool newWeapon);
    void OnClickSilencer();
    void SortByClick();

    // The upgrade panel.
    void EnableUpgradeButton(bool enable);
    void BuyUpgrade();

    WeaponCategory SelectedCategory() const { return _selectedCategory; }
    int CurrentIndex() const { return _currentIndex; }
    /// The id of the item in the preview.
    UniqueId InstantiatedItemId() const { return _instantiatedItemId; }

    /// 0 at 0, about 1 at 1.
    static float TryGoEase(float x);
    /// The two texts of the not-enough-cards panel, by the number of cards missing.
    static bool NeedsOneCard(int missing) { return missing == 1; }

protected:
    void Init() override;
    void Finish() override;
    void ProcessEnterState(AppState previousState, AppState currentState, StateParameter parameter) override;
    void RefreshState() override;
    void OnFrame() override;
    void OnDisabled() override;

private:
    void SetupWeaponTabs();
    void RefreshTabs();
    void FillLists();
    std::vector<std::shared_ptr<WeaponDataItem>> GetOrdered(WeaponCategory category) const;
    void SortNow();
    int FindIndex(const std::shared_ptr<BaseItem>& item) const;
    std::shared_ptr<WeaponDataItem> GetWeaponItem(int index) const;
    std::shared_ptr<ConsumableDataItem> GetConsumableItem(int index) const;
    bool OnPowerUps() const { return _selectedCategory == WeaponCategory::special; }
    int ListSize() const;
    void UpdateSelected();
    template <class Item> void SetupUpgradePanel(const Item& item);
    // A disabled screen catches up when it is entered.
    void MarkForRefresh(BaseItem&) { _pendingRefresh |= Enabled(); }
    void LevelChanged(int, Ref<GameRewardData>) { _pendingRefresh |= Enabled(); }
    void HighlightItem(const std::shared_ptr<BaseItem>& item, bool newItem);
    Routine ScrollToIndex(int index);

    void ShowWeapon(const WeaponDataItem& weapon);
    void ShowWeapon(const ConsumableDataItem& consumable);
    void InstantiatePreview(Ref<Engine::SceneObject> previewTemplate, UniqueId itemId);
    void ClearWeaponPreview();
    void ResetPivot();
    void ShowPreviewRenderers();
    void OnItemSkinChanged(BaseItem& item);
    void SetSilencer(bool on);
    Routine ShowSubscriptionPopUp();
    void StopShowSubscriptionRoutine() { _subscriptionPopUpRoutine.Stop(); }
    void CheckTutorialIndicator();

    template <class Item> Routine BuyUpgradeRoutine(std::shared_ptr<Item> item);
    template <class Item, class Params> void ShowUpgradeScreen(const std::shared_ptr<Item>& item, const Params& before);

    int _weaponCellHeight = 200;
    Ref<Engine::SceneObject> _weaponPivot, _defaultWeaponPivot, _vfxLevelUp;
    Ref<WeaponInventoryItem> _listItem;
    Ref<Engine::RecyclingList> _listScroller;
    WeaponSelectEvent _onSelect;
    ConsumableSelectEvent _onSelectConsumable;
    Ref<Engine::SceneObject> _categoryTabsPanel;
    Ref<WeaponTab> _categoryTabTemplate;
    Ref<Engine::SceneObject> _silencerButtonObject;
    std::vector<WeaponCategory> _weaponTabsOrder;
    Ref<Engine::SceneObject> _tutorialBlocker, _tutorialBackButtonBlocker, _tutorialHand;
    SceneEvent<> _buySuccess;
    Ref<Engine::SceneObject> _canUpgradeButton, _cantUpgradeObject;
    Ref<Engine::Button> _upgradeButton, _cantUpgradeButton;
    Ref<Engine::Label> _canUpgradeCards, _canUpgradeCost, _canXpReward, _cantUpgradeCards, _cantUpgradeCost,
        _cantXpReward;
    Ref<LocalizationKey> _needMoreXCardsKey, _need1MoreCardKey;
    float _delayToOpenSubscriptionPopup = 2;

    bool _initialized = false;
    bool _pendingRefresh = false;
    int _currentIndex = 0;
    WeaponCategory _selectedCategory = WeaponCategory::automatic;
    std::shared_ptr<WeaponDataItem> _selected;
    std::shared_ptr<ConsumableDataItem> _selectedConsumable;
    Ref<Engine::SceneObject> _spawnedWeapon;
    Ref<EquipInfoPanel> _equipInfoPanel;
    int _filter = 0;
    std::vector<std::shared_ptr<WeaponDataItem>> _weaponsForCategory;
    std::vector<std::shared_ptr<ConsumableDataItem>> _consumablesForCategory;
    std::map<WeaponCategory, Ref<WeaponTab>> _weaponTabs;
    UniqueId _instantiatedItemId;
    RoutineHandle _subscriptionPopUpRoutine, _scrollRoutine;
    Ref<SilencerModelSwapper> _swapperComponent;
    /// Where the parts panel hears of the weapon model, to light the picked part on it.
    PreviewRenderersEvent _onPreviewModel;
    Ref<Engine::Material> _partHighlight;
    std::vector<Ref<Engine::Renderer>> weaponRenderers;
};
