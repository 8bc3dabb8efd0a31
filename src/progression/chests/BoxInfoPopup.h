#pragma once
#include "data/items/ItemKinds.h"
#include "presentation/shell/PopupWindow.h"
#include "presentation/shell/UiTypes.h"

class ChestDataItem;
namespace Purchasing {
class IBuyable;
}

/// What a chest holds, and in a slot its timer with the ways to start, queue or buy it off. Shown for information
/// only, or to confirm a purchase, it hides those buttons.
class BoxInfoPopup final : public PopupWindow {
    ENGINE_COMPONENT(BoxInfoPopup)

public:
    using Chest = std::shared_ptr<ChestDataItem>;

    struct ContentGroup {
        DESCRIBED(ContentGroup)
        Rarity Rarity = Rarity::common;
        Ref<Engine::SceneObject> GroupRoot;
        Ref<Engine::Label> AmountLabel, RarityLabel;
        Ref<Engine::Image> BgRarity, BorderRarity;
    };

    void Set(int slotIndex);
    void Set(const Chest& chest, bool hasOtherUnlocking, bool infoOnly);
    void Set(const Chest& chest, std::function<void()> confirmationCallback, std::function<void()> dismissCallback,
             const Purchasing::IBuyable& buyable);
    void ConfirmPurchase();
    void ConfirmUnlockNow();
    void ConfirmStartUnlocking();
    void GetVip();

    Ref<Engine::Component> Caller;
    std::function<void()> UnlockNow, StartUnlocking;

    const Chest& ChestItem() const { return _chestItem; }
    void OnFrame() override;

protected:
    void OnShow() override;
    void OnHide() override;

private:
    void CreateModel();
    int Cost() const;

    Ref<Engine::Label> _title, _softAmount, _itemsAmount, _purchasePriceLabel;
    Ref<Engine::LayoutRect> _contentRectTransform;
    Ref<Engine::SceneObject> _containsAtLeast, _chestContentRoot;
    std::vector<ContentGroup> _contentGroups;
    Ref<Engine::SceneObject> _hardCurrencyButton, _unlockTimerButton;
    Ref<Engine::Label> _unlockingTimer;
    Ref<Engine::SceneObject> _unlockingGroup, _hasOtherUnlockingGroup;
    Ref<Engine::Label> _timeToUnlock;
    Ref<Engine::SceneObject> _boxSlot;
    std::vector<Ref<Engine::Label>> _openCost;
    Ref<LocalizationKey> _openCostFree;
    Ref<Engine::SceneObject> _tutorialHand, _tutorialHandOpenNow, _confirmPurchaseGroup, _vipQueueGroup,
        _vipPlayerQueueGroup, _notVipPlayerQueueGroup, _hardcurrencyIconGroup, _softcurrencyIconGroup;
    /// The height of the content with no rarity row, and of each row.
    float _baseHeight = 626, _groupHeight = 54;

    bool _isUnlocking = false;
    Ref<Engine::SceneObject> _boxModel;
    bool _executedConfirmationCallback = false;
    std::function<void()> _confirmationCallback, _dismissCallback;
    Chest _chestItem;
};

/// The daily chest: ready once enough points are collected and its timer has passed.
class DailyChestBox final : public Engine::Component {
    ENGINE_COMPONENT(DailyChestBox)

public:
    void OnClick();
    void OpenChest();
    void OnCreated() override;
    void OnFrame() override;

private:
    Routine OpenRoutine();

    Ref<Engine::SceneObject> _availableGroup, _lockedImg, _nextInGroup, _readyGroup, _readyVipGroup, _pointsGroup;
    Ref<Engine::Label> _nextBoxTimer, _nextVipTimer, _pointsLabel;
    Ref<Engine::SceneObject> _boxSlot;
    Ref<LocalizationKey> _dailyChestToastKey;
    float _initialAngle = 0;
    float _spin = 0;
};

/// The free chest, which accumulates over time. On the home screen a tap leads to the store, where it opens.
class FreeChestBox final : public Engine::Component {
    ENGINE_COMPONENT(FreeChestBox)

public:
    void OnClick();
    void OpenChest();
    void OnFrame() override;

private:
    Routine OpenRoutine();

    std::vector<Ref<Engine::SceneObject>> _availableChestImg, _lockedChestImg;
    Ref<Engine::Label> _nextBoxTimer, _descriptionLabel;
    Ref<Engine::SceneObject> _nextInGroup, _nextInVipGroup;
    Ref<Engine::Label> _nextVipTimer;
    Ref<Engine::SceneObject> _readyGroup, _bgGroup, _bgVipGroup, _bgCostFree, _bgCostVip, _bgCostSoldOut;
    Ref<LocalizationKey> _freeKey, _vipOnlyKey;
    Ref<Engine::Label> _chestAmount;
    Ref<Engine::SceneObject> _notAvailablePanel;
};
