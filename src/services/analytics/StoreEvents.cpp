/*
 * Turns store, currency, subscription and rating actions into named analytics events and passes
 * them to SendEvent. The currency events share Variation, which adds the balance, the change, the
 * current app state and the cause kept in the analytics state. That cause is read when the event
 * is built, so it has to be in place before a currency function is called. Card events take their
 * cause from a context of their own, apart from the one that soft and hard currency share.
 */
#include "services/analytics/StoreEvents.h"

#include "app/App.h"
#include "base/Enum.h"
#include "core/AppStateManager.h"
#include "data/items/BaseItem.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/AnalyticsState.h"
#include "services/analytics/InventoryEvents.h"

namespace Analytics {
namespace {

// The Yes and No events share order 3, because they are alternative answers to the prompt that was
// displayed with order 2.
constexpr int RatingDisplayOrder = 2, RatingAnswerOrder = 3;

std::string Source() {
    // Without an app, or without its state manager, the source reads as the name of
    // AppState::None, so currency events keep their "Source" key.
    const Ref<AppStateManager> states = App::Instance() ? App::GetAppStateManager() : nullptr;
    return EnumName(states ? states->CurrentState() : Constants::AppState::None);
}

/// After the keys that come before it: the card event names its item first.
Parameters Variation(int delta, int balanceAfter, const CurrencyContext& context, Parameters parameters = {}) {
    parameters.Set("BalanceAfter", balanceAfter);
    parameters.Set("Delta", delta);
    parameters.Set("Source", Source());
    context.AddTo(parameters);
    return parameters;
}

// Tries the item kinds in turn by dynamic_cast. An item that is none of the three gives an empty
// name, which makes CardsCurrencyVar send nothing.
std::string NameOf(const BaseItem& item) {
    if (const auto* weapon = dynamic_cast<const WeaponDataItem*>(&item)) return weapon->Data()->Info().name;
    if (const auto* character = dynamic_cast<const CharacterDataItem*>(&item)) return character->Data()->Info().name;
    if (const auto* consumable = dynamic_cast<const ConsumableDataItem*>(&item)) return consumable->Data()->Info().name;
    return {};
}

// The clicked and confirmed events both go through here, so that their keys stay the same and can
// be compared.
void SendSubscription(const char* event, const std::string& cameFrom, int period, int timesShown) {
    SendEvent(event, {{"cameFrom", cameFrom.empty() ? std::string("none") : cameFrom},
                      {"subscriptionPeriod", period},
                      {"timesShownToPlayer", timesShown}});
}

} // namespace

void EnterStore() {
    SendEvent("EnterStore");
}

void LeaveStore() {
    SendEvent("LeaveStore");
}

void EnterStoreTab(const std::string& tab) {
    SendEvent("EnterStoreTab", {{"Tab", tab}});
}

void SoftCurrencyVar(int delta, int balanceAfter) {
    SendEvent("SoftCurrencyVar", Variation(delta, balanceAfter, GetState().currencyVariation));
}

void HardCurrencyVar(int delta, int balanceAfter) {
    SendEvent("HardCurrencyVar", Variation(delta, balanceAfter, GetState().currencyVariation));
}

void CardsCurrencyVar(UniqueId itemId, int delta) {
    if (itemId.IsEmpty() || !App::Instance() || !App::PrivateUser()) return;
    const auto item = App::PrivateUser()->Inventory().GetItem(itemId);
    const std::string name = item ? NameOf(*item) : std::string();
    // An empty name also covers a missing item, so `item` is not null below. Its amount is read at
    // this moment: for 5 cards and a delta of 3, BalanceAfter is 8 only if the inventory has
    // already changed.
    if (name.empty()) return;
    SendEvent("CardsCurrencyVar",
              Variation(delta, item->Amount(), GetState().currencyItemVariation, {{"ItemName", name}}));
}

void LogItemPurchased(const Purchasing::IBuyable& storeItem, Purchasing::Currency currency) {
    const Purchasing::BuyableInfo& price = storeItem.BuyInfo();
    Parameters parameters{{"Currency", EnumName(currency)}, {"Kind", "NoKind"}};
    // A purchase in Currency::Iap gets no "Price" key. Of the others, Hard takes the hard cost and
    // the rest take the soft cost; a cost that is not set is sent as 0.
    if (currency != Purchasing::Currency::Iap) {
        const auto& cost = currency == Purchasing::Currency::Hard ? price.hardCurrencyCost : price.softCurrencyCost;
        parameters.Set("Price", cost.value_or(0));
    }
    parameters.Set("ItemId", storeItem.GetUniqueId());
    SendEvent("BuyItem", parameters);
}

void SubscriptionShowedPopUp(const std::string& cameFrom, int count) {
    SendEvent("SubscriptionShowedPopUp",
              {{"cameFrom", cameFrom.empty() ? std::string("none") : cameFrom}, {"count", count}});
}

void SubscriptionClicked(const std::string& cameFrom, int subscriptionPeriod, int timesShownToPlayer) {
    SendSubscription("SubscriptionClicked", cameFrom, subscriptionPeriod, timesShownToPlayer);
}

void SubscriptionConfirmed(const std::string& cameFrom, int subscriptionPeriod, int timesShownToPlayer) {
    SendSubscription("SubscriptionConfirmed", cameFrom, subscriptionPeriod, timesShownToPlayer);
}

void ShowReviewPopup(bool prettyPrePopup) {
    SendEvent(
        "PopupRating:Display",
        {{"order", RatingDisplayOrder}, {"rating_exp_id", 0}, {"prettyPrePopup", prettyPrePopup ? "true" : "false"}});
}

void ReviewAppSelected(const std::string& option) {
    SendEvent("PopupRating:Yes", {{"order", RatingAnswerOrder}, {"rating_exp_id", 0}, {"option", option}});
}

void CancelReviewSelected(const std::string& option) {
    SendEvent("PopupRating:No", {{"order", RatingAnswerOrder}, {"rating_exp_id", 0}, {"option", option}});
}

void PressedVideoRewardButton() {
    SendEvent("PressedVideoRewardButton");
}

} // namespace Analytics
