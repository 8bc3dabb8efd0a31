#pragma once
#include "core/localization/LocalizationKey.h"
#include "data/store/OfferItem.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Engine {
class Image;
class Label;
class Slider;
class Sprite;
class Tweener;
} // namespace Engine
class BaseItem;
class ChestDataItem;
class CollectibleItemData;
class PendingChest;

/// What an offer's card shows of its weapon, character or power-up, and of the player's progress towards its next
/// level.
struct OfferCard {
    Ref<CollectibleItemData> data;
    Ref<Engine::Sprite> picture;
    int quantity = 0;
    /// The player's item; null when the inventory has none.
    std::shared_ptr<BaseItem> item;
    bool owned = false;
    /// Of the master part, counted from 0.
    int level = 0;
    bool canUpgrade = false;
    /// Cards owned and cards that the next level takes.
    int cards = 0, cardsNeeded = 0;

    /// Empty when the reward has no such entry or the entry names no known item.
    static std::optional<OfferCard> Of(const OfferItem& offer, OfferItem::OfferDisplayType kind);
};

/// The chest of an offer beside its gems or coins, as the popup and the rows lay it out.
struct OfferChestLayout {
    Ref<Engine::SceneObject> group;
    Ref<Engine::Image> image;
    Ref<Engine::Label> label, leagueLabel, nameLabel;
    /// The rows' own heading; the popup has none.
    Ref<Engine::Label> titleLabel;

    /// Shows the offer's first chest, its league and name, and `amount` of the currency.
    void Show(OfferItem& offer, int amount) const;
};

/// Buys an offer for the offer popup and the store's offer rows: the checks, the confirmation, the order, the tie
/// between a chest that the order grants and the offer's own chest, and the reveal of what was bought. Each kind of row
/// derives from its component and from this, lists these fields in its own table and says what it does differently.
class OfferPurchase {
public:
    virtual ~OfferPurchase() = default;

    using OfferPtr = std::shared_ptr<OfferItem>;
    using DisplayType = OfferItem::OfferDisplayType;
    using Currency = Purchasing::Currency;
    using OrderError = Purchasing::OrderError;

    const OfferPtr& GetOfferItem() const { return _offer; }
    /// The buy button.
    virtual void Click();
    void PlaySuccessGlowFeedback();
    void PlaySuccessHardCurrency();

protected:
    void ProcceedBuy(Currency currency, DisplayType kind, bool confirm);
    void Confirmation(DisplayType kind);
    /// `upperCase` for the error texts.
    void ShowCantBuyPopup(OrderError error, Currency currency, bool upperCase = true);
    Routine BuyPack();
    Routine GlowFeedback();
    void ChestAdded(std::shared_ptr<PendingChest> pending);
    /// The chest screen runs it for the offer's chest: it asks the server what the chest holds.
    Routine OpenChestRoutine(std::shared_ptr<ChestDataItem> chest) const;
    void StopListening();
    /// Claims the offer's next chest and hands it to the opening screen; false without one.
    bool OpenNextChest();
    void RevealRewards() const;
    void ClearPurchase() { _buyInProgress = false; }
    /// The row's component, which runs the routines.
    virtual Engine::Component& Host() = 0;
    /// Runs `action` on this purchase, if its row still exists by then.
    std::function<void()> Later(std::function<void(OfferPurchase&)> action);

    // ---- What the kinds of row do differently ----

    /// Whether the buy button may start a purchase now.
    virtual bool CanClick() const;
    /// Inside the purchase, a check that fails shows its popup.
    virtual bool ShowsCantBuyAfterConfirm() const { return false; }
    /// After a successful order.
    virtual void Bought(DisplayType) {}
    /// The offer's chest has come.
    virtual void ChestArrived() {}

    // ---- Shown pieces that several rows share ----

    /// "Ends in ..." while it has time left, else empty.
    std::string Countdown() const;
    void ShowProgress(const OfferCard& card, Ref<Engine::Label> label, Ref<Engine::Slider> slider,
                      Ref<Engine::Image> fill, Ref<Engine::SceneObject> arrow) const;

    OfferPtr _offer;
    bool _buyInProgress = false;

    Ref<Engine::Tweener> _successFeedback;
    Ref<LocalizationKey> _confirmPurchaseKey, _purchaseErrorTitle, _purchaseErrorContent, _endsInKey;
    Color _sliderFillColorNormal = Color::White, _sliderFillColorUpgradable = Color::White;

private:
    Subscription _chestListener = Subscription::None;
};
