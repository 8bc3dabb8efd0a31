#pragma once
#include "core/localization/LocalizationKey.h"
#include "data/store/Purchasing.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneEvent.h"

namespace Engine {
class Image;
class Label;
class Tweener;
} // namespace Engine
class PendingChest;
class StorePackData;

/// The row of one store pack: coins, gems or a chest. It buys the pack when tapped; a bought chest is opened at once.
class PackListItem : public Engine::Component {
    ENGINE_COMPONENT(PackListItem)

public:
    /// The reduced look shows four fifths of the reward, for comparison with a better pack.
    virtual void Setup(Ref<StorePackData> pack, bool reducedReward);
    Ref<StorePackData> Current() const { return _current; }
    void Click();
    void Selected(bool) {}

private:
    using Currency = Purchasing::Currency;
    using OrderError = Purchasing::OrderError;

    void ProcceedBuy(Currency currency, bool confirm);
    void Confirmation();
    void ShowCantBuyPopup(OrderError error, Currency currency);
    Routine BuyPack();
    Routine PlaySucceessFeedback();
    void ChestAdded(std::shared_ptr<PendingChest> pending);
    void StopListening();
    bool HasChests() const;

    void ShowPicture();

    Ref<Engine::Image> _icon;
    /// Where a chest pack shows its crate in place of the icon.
    Ref<Engine::SceneObject> _chestSlot;
    Ref<Engine::Label> _cost;
    Ref<Engine::SceneObject> _hardCurrencyCostIcon;
    Ref<Engine::Label> _title, _rewardValue, _chestLeague;
    Ref<Engine::Tweener> _successFeedback;
    Ref<LocalizationKey> _reducedSoftRewardTitle, _reducedHardRewardTitle;
    Ref<LocalizationKey> _purchaseErrorTitle, _purchaseErrorContent, _confirmPurchaseKey;
    SceneEvent<> _buySuccess;

    Ref<StorePackData> _current;
    Ref<Engine::SceneObject> _chestModel;
    int rewardIndex = 0;
    bool _buyInProgress = false;
    bool _listening = false;
};
