/*
 * Turns the store's events into messages on the overlay's processing indicator. A real-money order
 * shows as processing when it is added, then as done, cancelled, failed or in error when it
 * completes. A restoration is followed through the two item-update events, which a flag ties
 * together. Only an order that completes without a fault goes on to be reported.
 */
#include "app/shell/PurchaseFeedback.h"

#include "app/App.h"
#include "app/shell/AppUI.h"
#include "base/Fields.h"
#include "base/Log.h"
#include "data/store/IapId.h"
#include "data/user/PrivateProfile.h"
#include "presentation/audio/MenuAudioPlayer.h"
#include "services/analytics/Analytics.h"
#include "services/attribution/Adjust.h"
#include "social/SocialNetworkSdk.h"
#include "store/IapProcessing.h"
#include "store/Store.h"

namespace {

IapProcessing& Indicator() {
    return *App::Instance()->Overlay()->ProcessingIndicator();
}

void ShowOutcome(Ref<LocalizationKey> status) {
    Indicator().ShowIapMessage(status->GetLocalized(), true, false);
}

// A subscription returns early, so it sends no purchase event and leaves the player's paying mark
// as it was.
void ReportPurchase(const std::string& sku) {
    const IapId& product = *Store::FindIapId(sku);
    User::PrivateProfile& player = Require(App::PrivateUser());
    if (product.GetType() == IapId::IapType::Subscription) {
        if (!player.Paying()) Log::Info("Ignore Subscriber for paying");
        return;
    }
    Vexlo::Modules::AdjustModule::Adjust::LogEvent(Analytics::AdjustIAP);
    // Without an initialized social SDK this event is skipped, but the player is still marked as
    // paying below.
    if (SocialNetworkSdk::IsInitialized())
        SocialNetworkSdk::LogPurchase(static_cast<float>(product.ExpectedPriceDollars()),
                                      {{"gravikbrawl_purchase_sku", sku}});
    player.SetPaying(true);
}

} // namespace

DESCRIBE(PurchaseFeedback, FIELDS(_statusCanceled, _statusDone, _statusError, _statusFailed, _statusProcessing))

void PurchaseFeedback::OnCreated() {
    Store& store = *GetComponent<Store>();
    store.OrderAdded.Add(this, &PurchaseFeedback::StoreOrderAdded);
    store.OrderFinished.Add(this, &PurchaseFeedback::StoreOrderCompleted);
    store.WillUpdateItems.Add(this, &PurchaseFeedback::StoreWillUpdateItems);
    store.ItemsUpdated.Add(this, &PurchaseFeedback::StoreItemsUpdated);
}

void PurchaseFeedback::StoreOrderAdded(const std::shared_ptr<Store::Order>& order) {
    // Orders in any other currency show no message and play no sound.
    if (order->GetCurrency() != Store::Currency::Iap) return;
    ShowProcessing();
    if (MenuAudioPlayer::IsValid()) MenuAudioPlayer::Instance()->StingerProcessingPurchase();
}

void PurchaseFeedback::StoreOrderCompleted(const std::shared_ptr<Store::Order>& order) {
    if (order->GetCurrency() != Store::Currency::Iap) return;
    // Returning here keeps a faulted order from being reported as a purchase.
    if (order->IsFaulted()) return ShowOutcome(StatusOfFailure(*order));
    ShowOutcome(_statusDone);
    ReportPurchase(order->Buyable().BuyInfo().ProductSku());
}

Ref<LocalizationKey> PurchaseFeedback::StatusOfFailure(const Store::Order& order) const {
    switch (order.GetError()) {
    case Store::OrderError::CurrencyNotAvailable: return _statusFailed;
    case Store::OrderError::Canceled: return _statusCanceled;
    // Any error without a case of its own shows the general error message.
    default: return _statusError;
    }
}

void PurchaseFeedback::StoreWillUpdateItems() {
    _isRestoringPurchase = true;
    ShowProcessing();
}

void PurchaseFeedback::StoreItemsUpdated(const std::string& error) {
    // Reads and clears the flag in one step, so a successful update that no restoration announced
    // shows nothing, while an error shows either way.
    const bool wasRestoring = std::exchange(_isRestoringPurchase, false);
    if (!error.empty())
        ShowOutcome(_statusError);
    else if (wasRestoring)
        ShowOutcome(_statusDone);
}

void PurchaseFeedback::ShowProcessing() const {
    Indicator().ShowIapMessage(_statusProcessing->GetLocalized(), false, true);
}
