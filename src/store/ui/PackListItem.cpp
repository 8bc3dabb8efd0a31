/*
 * Fills a store row from a pack and carries its purchase from the click to the reward. Setup keeps
 * the pack in _current; Click picks the currency and goes straight on, through the chest popup or
 * through a confirmation, and the paths meet in BuyPack. _buyInProgress is raised by Click and has
 * to be lowered wherever an attempt ends, or the row stays deaf to clicks. Affordability is
 * checked before asking the player and again before ordering, since it can change in between. A
 * chest purchase finishes in ChestAdded, while other packs play the feedback and raise
 * _buySuccess.
 */
#include "store/ui/PackListItem.h"

#include "app/App.h"
#include "base/Log.h"
#include "base/ScopeExit.h"
#include "core/localization/GlobalLocalization.h"
#include "core/utils/TextFormats.h"
#include "data/items/ChestData.h"
#include "data/store/StorePackData.h"
#include "data/user/PrivateProfile.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "progression/UIRewardAnimation.h"
#include "progression/chests/BoxInfoPopup.h"
#include "services/analytics/Analytics.h"
#include "store/Store.h"
#include "store/ui/StoreScreens.h"

using namespace Engine;

// _chestSlot may be missing, and ShowPicture then falls back to the icon. Required fields such as
// _title and _cost are dereferenced without a check.
DESCRIBE(PackListItem,
         FIELDS(_icon, _cost, _hardCurrencyCostIcon, _title, _rewardValue, _chestLeague, _successFeedback,
                _reducedSoftRewardTitle, _reducedHardRewardTitle, _purchaseErrorTitle, _purchaseErrorContent,
                _confirmPurchaseKey),
         OPTIONAL(_buySuccess, _chestSlot), METHODS(Click))

namespace {

constexpr float ReducedShare = 0.8f;
// Both delays are in seconds.
constexpr float FeedbackDelay = 0.1f;
constexpr float FeedbackLinger = 0.1f;
constexpr int FlyingIcons = 5;
constexpr const char* AnalyticsKind = "StorePack";

// Rounds down to a whole amount: 99 becomes 79 (from 79.2), and 1 becomes 0. It affects the text
// on the row.
int Reduced(int amount) {
    return static_cast<int>(std::floor(static_cast<float>(amount) * ReducedShare));
}

} // namespace

void PackListItem::Setup(Ref<StorePackData> pack, bool reducedReward) {
    SetShown(_successFeedback, false);
    _buyInProgress = false;
    // Must precede ShowPicture, which reads the pack through _current and HasChests.
    _current = pack;
    ShowPicture();

    const Reward& reward = pack->Info().reward;
    // Both start hidden because the branches below only ever show them; a row set up again would
    // otherwise keep the previous pack's amount or league.
    SetShown(_rewardValue, false);
    SetShown(_chestLeague, false);
    const auto showAmount = [&](int amount) {
        SetShown(_rewardValue, true);
        _rewardValue->SetText(Utils::FormatNumberSpace(reducedReward ? Reduced(amount) : amount));
    };
    const bool softShown = reward.Soft() > 0, hardShown = reward.Hard() > 0;
    if (softShown) showAmount(reward.Soft());
    if (hardShown) showAmount(reward.Hard());

    // Chests take precedence over the reduced titles. A reduced title also needs a currency
    // amount; without one the pack keeps its own title.
    if (HasChests()) {
        SetShown(_chestLeague, true);
        _title->SetText(Text::ToUpper(pack->Title()));
        _chestLeague->SetText(StoreScreens::LeagueTitle(App::PrivateUser()->League()));
    } else if (reducedReward && (softShown || hardShown)) {
        _title->SetText(Text::ToUpper((softShown ? _reducedSoftRewardTitle : _reducedHardRewardTitle)->GetLocalized()));
    } else {
        _title->SetText(Text::ToUpper(pack->Title()));
    }

    const Purchasing::BuyableInfo& price = pack->BuyInfo();
    // A pack sold for real money shows the store's price for its SKU and no currency icon;
    // otherwise the hard currency price is shown with it.
    _hardCurrencyCostIcon->SetActive(!price.IsIap());
    _cost->SetText(price.IsIap() ? Store::GetPriceOrGet(price.ProductSku())
                                 : Utils::FormatNumberSpace(price.HardCurrency().Value()));
    rewardIndex = pack->UIRewardAnimationIndex();
}

void PackListItem::ShowPicture() {
    // Removes the model of the previous setup first, or models would pile up in the slot.
    if (_chestModel) Destroy(Ref<Object>(_chestModel));
    // The picture comes from the first chest of the reward. With no chest, no data, no slot or no
    // model placed, _chestModel ends up null and the icon is shown instead.
    const auto chest =
        HasChests() ? App::GetAllChestsData().ValueOr(_current->Info().reward.chests.front().itemId) : nullptr;
    _chestModel = chest && _chestSlot ? chest->PlaceModel(_chestSlot) : nullptr;
    _icon->SetSprite(_current->Picture());
    SetShown(_icon, !_chestModel);
}

bool PackListItem::HasChests() const {
    return _current && !_current->Info().reward.chests.empty();
}

void PackListItem::Click() {
    if (_buyInProgress || !_current) return;
    // Raised before any popup opens, so a second tap while the player is deciding is ignored.
    _buyInProgress = true;
    const Currency currency = Store::GetBestCurrencyForBuyable(*_current);
    // Real-money and free packs skip this row's own confirmation; other packs ask, either by the
    // chest popup or by Confirmation.
    if (currency == Currency::Iap || currency == Currency::Free) return ProcceedBuy(currency, false);
    if (_current->Category() != StorePackData::PackCategory::Chest) return ProcceedBuy(currency, true);

    const auto chest = HasChests() ? StoreScreens::MakeChest(_current->Info().reward.chests.front().itemId) : nullptr;
    if (!chest) {
        _buyInProgress = false;
        return;
    }
    const auto popup = PopupManager::Instance()->ShowScreen<BoxInfoPopup>();
    if (!popup) return ProcceedBuy(currency, true); // a menu without the chest popup asks plainly
    // The popup already serves as the question, so its purchase callback goes on with confirm off.
    // The callbacks check the row because it may be gone by the time they run; the second one
    // makes the row clickable again.
    popup->Set(
        chest,
        [row = Ref(this), currency] {
            if (row) row->ProcceedBuy(currency, false);
        },
        [row = Ref(this)] {
            if (row) row->_buyInProgress = false;
        },
        *_current);
}

void PackListItem::ProcceedBuy(Currency currency, bool confirm) {
    const OrderError error = App::GetStore()->CanBuy(*_current, currency);
    if (error != OrderError::None) {
        ShowCantBuyPopup(error, currency);
        _buyInProgress = false;
        return;
    }
    if (confirm) return Confirmation();
    StartRoutine(BuyPack());
}

void PackListItem::Confirmation() {
    // Works out currency and error afresh instead of trusting the caller's check, because the
    // result decides between the question, the popup for missing hard currency and the general
    // error.
    const Currency currency = Store::GetBestCurrencyForBuyable(*_current);
    const OrderError error = App::GetStore()->CanBuy(*_current, currency);
    Log::Info("{}", EnumName(error));
    if (error == OrderError::None) {
        return StoreScreens::Confirm(
            _current->Title(), _confirmPurchaseKey, _current->BuyInfo(),
            [row = Ref(this)] {
                if (row) row->StartRoutine(row->BuyPack());
            },
            [row = Ref(this)] {
                if (row) row->_buyInProgress = false;
            });
    }
    _buyInProgress = false;
    if (error == OrderError::NotEnoughCurrency)
        return StoreScreens::ShowCurrencyPopup(Currency::Hard,
                                               StoreScreens::Shortfall(Currency::Hard, _current->BuyInfo()));
    StoreScreens::ShowPurchaseError(_purchaseErrorTitle, _purchaseErrorContent, true);
}

void PackListItem::ShowCantBuyPopup(OrderError error, Currency currency) {
    StoreScreens::ShowCantBuyPopup(error, currency, _current->BuyInfo(), _purchaseErrorTitle, _purchaseErrorContent,
                                   true);
}

Routine PackListItem::BuyPack() {
    const Ref<StorePackData> pack = _current;
    Analytics::SetupCurrencyVars(AnalyticsKind, pack->Name());
    // Read before the wait, as Setup may put another pack in _current while the order runs; the
    // branch after the wait must match the pack that was bought.
    const bool hasChests = HasChests();
    // The contexts stay set only for a chest that is on its way to be opened, whose opening clears them.
    bool chestWillOpen = false;
    const ScopeExit clear{[&chestWillOpen] {
        if (!chestWillOpen) Analytics::ClearCurrencyVars();
    }};

    const Currency currency = Store::GetBestCurrencyForBuyable(*pack);
    // The last check before money is spent, as time may have passed in a popup. It ends quietly:
    // the row is released and the scope guard clears the analytics.
    if (App::GetStore()->CanBuy(*pack, currency) != OrderError::None) {
        _buyInProgress = false;
        co_return;
    }
    if (hasChests) {
        // Subscribed before the order is placed, since the chest can be added while it is still
        // running and would be missed afterwards.
        App::PrivateUser()->GetChestInventory().GetPendingChests().Added.Add(this, &PackListItem::ChestAdded);
        _listening = true;
    }
    const Store::OrderPtr order = App::GetStore()->Buy(*pack, currency);
    co_await order;
    // Lowered as soon as the order ends, on failure too, so the row takes clicks again while the
    // feedback is still playing.
    _buyInProgress = false;
    if (order->IsFaulted()) {
        // Without this, a matching chest gained later from elsewhere would be presented as bought
        // with this pack.
        StopListening();
        StoreScreens::ShowPurchaseError(_purchaseErrorTitle, _purchaseErrorContent, true);
        co_return;
    }
    if (hasChests) {
        // The chest came with the order's rewards, or it comes later; either way its opening clears the contexts.
        chestWillOpen = true;
        co_return;
    }
    co_await PlaySucceessFeedback();
    _buySuccess.Raise();
}

Routine PackListItem::PlaySucceessFeedback() {
    // With a feedback tween of 0.5 seconds, the whole sequence lasts 0.7: 0.1 before it, the
    // tween, and 0.1 after.
    co_await Seconds{FeedbackDelay};
    SetShown(_successFeedback, true);
    // Rewound first so that a repeated purchase plays the tween from its start.
    _successFeedback->ResetToBeginning();
    _successFeedback->PlayForward();
    co_await Seconds{_successFeedback->Duration() + FeedbackLinger};
    UIRewardAnimation::Animate(rewardIndex, FlyingIcons, Ref(&GetObject()), nullptr);
    SetShown(_successFeedback, false);
}

void PackListItem::StopListening() {
    // Makes repeated calls harmless. The flag drops even if there is no user left to unsubscribe
    // from.
    if (!_listening) return;
    _listening = false;
    if (const auto user = App::PrivateUser())
        user->GetChestInventory().GetPendingChests().Added.Remove(this, &PackListItem::ChestAdded);
}

void PackListItem::ChestAdded(std::shared_ptr<PendingChest> pending) {
    // The event reports any pending chest, so those that are not in this pack's reward are passed
    // over and listening goes on. The first match ends it, and later chests no longer reach this
    // row.
    if (!_current || !StoreScreens::HoldsChest(_current->Info().reward, pending->ItemId())) return;
    StopListening();
    StoreScreens::ShowBoughtChest(std::move(pending), AnalyticsKind, _current->Name());
}
