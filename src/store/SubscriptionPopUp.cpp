/*
 * Runs the VIP subscription offer and keeps the profile's VIP end up to date. `Open` records where
 * the player came from and shows the popup, `Show` fills in prices and picks a period, and
 * `Subscribe` buys that period's pack and waits for the order. A pack with chests closes the popup
 * and leaves the rest to `ChestAdded`; another pack plays the success feedback first. `Current`
 * and `rewardIndex` carry the chosen pack from `Subscribe` to those later steps.
 * `SubscriptionManager` works apart from the popup, on the store's subscription event.
 */
#include "store/SubscriptionPopUp.h"

#include "app/App.h"
#include "base/Fields.h"
#include "base/ScopeExit.h"
#include "data/store/StorePackData.h"
#include "data/user/PrivateProfile.h"
#include "engine/assets/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Tweener.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "progression/UIRewardAnimation.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/StoreEvents.h"
#include "store/Store.h"
#include "store/ui/StoreScreens.h"

using namespace Engine;
using Purchasing::Currency;
using Purchasing::OrderError;

DESCRIBE(SubscriptionPopUp::SubscriptionPeriod,
         FIELDS(name, storePackData, title, subscribeButtonText, glow, border, text, tweener),
         OPTIONAL(titleDescription, subscribeButtonTopInfo))
DESCRIBE(SubscriptionPopUp,
         FIELDS(titleDescriptionObject, titleDescription, title, subscribeButtonTopInfoObject, subscribeButtonTopInfo,
                subscribeButtonText, closeButtonTweener, selected, neutral, delayToAppearCloseButton,
                subscriptionPeriods, _purchaseErrorTitle, _purchaseErrorContent, _successFeedback),
         METHODS(ClickedSubscriptionPeriod, ClickedSubscribe, ClickedCloseButton))
DESCRIBE(SubscriptionManager)

namespace {

/// Former VIPs are offered this period first.
constexpr int FormerVipPeriod = 3;
constexpr int FlyingIcons = 5;
constexpr float FeedbackDelay = 1;
constexpr float FeedbackLinger = 0.1f;
constexpr double VipGraceHours = 12;
constexpr const char* AnalyticsKind = "Subscription";
constexpr const char* ChestAnalyticsKind = "SubscriptionPack";

// A missing profile counts as never having been VIP.
bool HasBeenVip() {
    const auto profile = App::PrivateUser();
    return profile && profile->HasBeenVip();
}

} // namespace

void SubscriptionPopUp::Open(const std::string& cameFrom) {
    const Ref<PopupManager> popups = PopupManager::Instance();
    const Ref<SubscriptionPopUp> popup = popups ? popups->GetScreen<SubscriptionPopUp>() : nullptr;
    if (!popup) return;
    // `Setup` comes before the popup is shown, so the origin is already stored when the player can
    // subscribe.
    popup->Setup(cameFrom);
    popups->ShowScreen<SubscriptionPopUp>();
}

void SubscriptionPopUp::Setup(const std::string& cameFrom) {
    _analyticsCameFrom = cameFrom;
    Analytics::SubscriptionShowedPopUp(cameFrom, 0);
}

void SubscriptionPopUp::Show() {
    // The default of -1 makes the first showing store 0 and the second 1, so the value counts the
    // earlier showings. `Subscribe` reports this number to analytics.
    Preferences::SetInt(ShownTimesKey, Preferences::GetInt(ShownTimesKey, -1) + 1);
    Preferences::Save();
    closeButtonTweener->SetDelay(delayToAppearCloseButton);
    // The costs must be filled in before a period is picked, because `ClickedSubscriptionPeriod`
    // puts them into its texts.
    for (SubscriptionPeriod& period : subscriptionPeriods)
        period.localizedCost = Store::GetPriceOrGet(period.storePackData->BuyInfo().ProductSku());
    ClickedSubscriptionPeriod(0);
    PopupWindow::Show();
}

void SubscriptionPopUp::ClickedSubscriptionPeriod(int selectedIndex) {
    // For a former VIP, 0 becomes 3 before the range check. With four periods that picks the last
    // one; with three, 3 is out of range and the selection stays as it was.
    if (selectedIndex == 0 && HasBeenVip()) selectedIndex = FormerVipPeriod;
    if (selectedIndex < 0 || selectedIndex >= std::ssize(subscriptionPeriods)) return;
    _selectedIndex = selectedIndex;
    // All periods are put back to neutral first, so the previous choice need not be known and
    // picking the same period twice works too.
    for (const SubscriptionPeriod& period : subscriptionPeriods) {
        period.text->SetColor(neutral);
        period.border->SetColor(neutral);
        SetShown(period.glow, false);
        period.tweener->PlayReverse();
    }
    const SubscriptionPeriod& period = subscriptionPeriods[selectedIndex];
    title->SetText(period.title->GetLocalized());
    subscribeButtonText->SetText(period.subscribeButtonText->GetLocalized(period.localizedCost));
    period.text->SetColor(selected);
    period.border->SetColor(selected);
    SetShown(period.glow, true);
    period.tweener->PlayForward();

    // Both texts are optional for a period. Their objects are switched on or off each time, so a
    // text from the period picked before does not stay visible.
    titleDescriptionObject->SetActive(period.titleDescription != nullptr);
    if (period.titleDescription) titleDescription->SetText(period.titleDescription->GetLocalized(period.localizedCost));
    subscribeButtonTopInfoObject->SetActive(period.subscribeButtonTopInfo != nullptr);
    if (period.subscribeButtonTopInfo)
        subscribeButtonTopInfo->SetText(period.subscribeButtonTopInfo->GetLocalized(period.localizedCost));
}

void SubscriptionPopUp::ClickedCloseButton() {
    PopupManager::Instance()->Back();
}

bool SubscriptionPopUp::HasChests() const {
    return Current && !Current->Info().reward.chests.empty();
}

Routine SubscriptionPopUp::Subscribe() {
    const int timesShown = Preferences::GetInt(ShownTimesKey, 0);
    Analytics::SubscriptionClicked(_analyticsCameFrom, _selectedIndex, timesShown);
    Current = subscriptionPeriods.at(_selectedIndex).storePackData;
    // Kept in a member because `PlaySucceessFeedback` needs it after the purchase.
    rewardIndex = Current->UIRewardAnimationIndex();
    Analytics::SetupCurrencyVars(AnalyticsKind, Current->Name());
    const bool hasChests = HasChests();
    // A chest's opening clears the contexts; without one on its way, they are cleared here.
    bool chestWillOpen = false;
    const ScopeExit clear{[&chestWillOpen] {
        if (!chestWillOpen) Analytics::ClearCurrencyVars();
    }};

    // Checked before the chest listener is added, so this exit has no listener to remove.
    if (App::GetStore()->CanBuy(*Current, Currency::Iap) != OrderError::None) {
        StoreScreens::ShowPurchaseError(_purchaseErrorTitle, _purchaseErrorContent, false);
        co_return;
    }
    // The listener has to be in place before `Buy`, because the chest may be added while the order
    // is still being waited for.
    if (hasChests) {
        _chestListener = App::PrivateUser()->GetChestInventory().GetPendingChests().Added.Add(
            this, [this](std::shared_ptr<PendingChest> pending) { ChestAdded(std::move(pending)); });
    }
    const Store::OrderPtr order = App::GetStore()->Buy(*Current, Currency::Iap);
    co_await order;
    // A faulted order brings no chest, so the listener must go; otherwise a later chest of the
    // same kind would be shown as this purchase.
    if (order->IsFaulted()) {
        StopListening();
        StoreScreens::ShowPurchaseError(_purchaseErrorTitle, _purchaseErrorContent, false);
        co_return;
    }
    Analytics::SubscriptionConfirmed(_analyticsCameFrom, _selectedIndex, timesShown);
    // The listener is not removed here: `ChestAdded` removes it when the chest comes, which may be
    // before or after this point.
    if (hasChests) {
        chestWillOpen = true;
        PopupManager::Instance()->Back();
        co_return;
    }
    co_await PlaySucceessFeedback();
}

Routine SubscriptionPopUp::PlaySucceessFeedback() {
    co_await Seconds{FeedbackDelay};
    SetShown(_successFeedback, true);
    _successFeedback->ResetToBeginning();
    _successFeedback->PlayForward();
    // Waits for the whole animation and a little longer: a duration of 0.9 makes this wait one
    // second, after the one second above.
    co_await Seconds{_successFeedback->Duration() + FeedbackLinger};
    if (!HasBeenVip()) {
        UIRewardAnimation::Animate(rewardIndex, FlyingIcons, nullptr, nullptr);
        SetShown(_successFeedback, false);
    }
    PopupManager::Instance()->Back();
}

// May be called when nothing is listening. If the profile is gone there is no inventory to remove
// the listener from, and only the handle is reset.
void SubscriptionPopUp::StopListening() {
    if (_chestListener == Subscription::None) return;
    if (const auto user = App::PrivateUser()) user->GetChestInventory().GetPendingChests().Added.Remove(_chestListener);
    _chestListener = Subscription::None;
}

// Other chests can be added while the popup listens, so those outside the bought reward are passed
// over and listening goes on. The first match ends it, so a purchase shows one chest here.
void SubscriptionPopUp::ChestAdded(std::shared_ptr<PendingChest> pending) {
    if (!Current || !StoreScreens::HoldsChest(Current->Info().reward, pending->ItemId())) return;
    StopListening();
    StoreScreens::ShowBoughtChest(std::move(pending), ChestAnalyticsKind, Current->Name());
}

void SubscriptionManager::OnStarted() {
    if (const Ref<Store> store = App::GetStore())
        store->SubscriptionUpdated.Add(this, &SubscriptionManager::IapSubscriptionUpdateEvent);
}

void SubscriptionManager::OnDestroyed() {
    StopAllRoutines();
    // The application object may already be gone at shutdown, so it is checked before its store is
    // asked for.
    if (App::Instance())
        if (const Ref<Store> store = App::GetStore())
            store->SubscriptionUpdated.Remove(this, &SubscriptionManager::IapSubscriptionUpdateEvent);
}

void SubscriptionManager::IapSubscriptionUpdateEvent(DateTime expirationDate) {
    const DateTime end = expirationDate.AddHours(VipGraceHours);
    const auto profile = App::PrivateUser();
    // An expiration of 10:00 gives 22:00 the same day. A repeated report gives an equal end, which
    // is not later, so the profile is not written again. Without a profile the report is dropped.
    if (profile && end > profile->VipEndingDate()) profile->SetVipEndingDate(end);
}
