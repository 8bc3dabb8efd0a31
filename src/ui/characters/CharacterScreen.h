/*
 * Declares the window that lists heroes as cards, keeps one of them selected and lets the player
 * buy its upgrade. It is a WindowBase, so state changes, refreshes and frames reach it through the
 * protected overrides, while taps arrive through the public methods. The cards sit in _listItems,
 * and _currentIndex is a position in that list, so the two have to change together.
 */
#pragma once
#include "engine/scene/SceneEvent.h"
#include "presentation/shell/UiTypes.h"
#include "presentation/shell/WindowBase.h"
#include "ui/inventory/InventoryStateParameters.h"

class BaseItem;
class CharacterData;
class CharacterDataItem;
class CharacterListItem;
class GameRewardData;

/// The heroes: every hero of the game, owned ones first, the selected one in 3D with its ultimate in motion, its
/// lock by league, and its upgrade for cards and coins.
class CharacterScreen final : public WindowBase {
    ENGINE_COMPONENT(CharacterScreen)

public:
    using CharacterStateParameter = ::CharacterStateParameter;

    void ItemSelected(int index);
    void ItemSelectedOnClick(const std::shared_ptr<CharacterDataItem>& character);
    void ItemBuyOnClick();
    void EnableUpgradeButton(bool enable);

    int CurrentIndex() const { return _currentIndex; }
    /// The card of a character, by identity; -1 for none.
    int IndexOf(const std::shared_ptr<CharacterDataItem>& character) const;
    /// The first card of an owned character, 0 when none is owned.
    int FirstOwnedindex() const;

protected:
    void Init() override;
    void Finish() override;
    void ProcessEnterState(AppState previousState, AppState currentState, StateParameter parameter) override;
    void RefreshState() override;
    void OnFrame() override;

private:
    void OnLevelChanged(int, Ref<GameRewardData>);
    // The item arrives as the base type that weapons and consumables share, so it need not be a
    // character.
    void OnItemIsNewChanged(BaseItem&);
    void FillList();
    void RefreshList();
    void UpdateSelected();
    void ShowCollectionStatus();
    void ClearCharacterPreview();
    void ResetScroll();
    void CheckTutorialIndicator();
    Ref<CharacterListItem> InstantiateListItem(Ref<Engine::SceneObject> parent);
    static void SetParent(Engine::SceneObject& object, Ref<Engine::SceneObject> parent);
    // A Routine can go on over several frames, so the selection may have moved between its start
    // and its end.
    Routine BuyUpgrade();

    Ref<Engine::SceneObject> _listItem;
    Ref<Engine::ScrollView> _charactersScrollRect;
    Ref<Engine::SceneObject> _ownedCharactersGrid, _notFoundCharactersGrid;
    Ref<Engine::Label> _collectionStatusLabel;
    Ref<LocalizationKey> _collectionFoundKey;
    Ref<Engine::SceneObject> _characterPivot, _vfxLevelUp;
    Ref<Engine::Image> _gif;
    float _gifInterval = 1;
    Ref<Engine::SceneObject> _upgradeGroup, _disabledUpgradeGroup;
    Ref<Engine::Button> _upgradeButton, _disabledUpgradeButton;
    Ref<Engine::Label> _cardAmount, _upgradeSoftCost, _cardAmountDisabled, _upgradeSoftCostDisabled;
    Ref<LocalizationKey> _needMoreXCardsKey, _need1MoreCardKey, _maxLevelLocalizationKey;
    Ref<Engine::SceneObject> _lockedGroup;
    Ref<Engine::Label> _unlockedLeague;
    Ref<Engine::SceneObject> _tutorialBlocker, _tutorialBlockerBack, _tutorialHand;
    SceneEvent<std::shared_ptr<CharacterDataItem>> _onSelect;

    std::vector<Ref<CharacterListItem>> _listItems;
    // Starts at -1, the value IndexOf gives for no card, so it must be checked before it is used
    // as a position in _listItems.
    int _currentIndex = -1;
    bool _initialized = false;
    bool _pendingRefresh = false;
    Ref<CharacterData> _instantiatedItemData;
    std::vector<Ref<Engine::Sprite>> _gifSprites;
    int _gifIndex = 0;
    float _gifTimer = 0;
};
