/*
 * Links the store to billing: it starts billing, sends it purchases and restores, and turns its
 * events into changes to orders or events of the store. A purchase goes out through
 * `StartIapPurchase` and comes back through `IapPurchaseEvent`. There a success is kept in
 * `_succeededTransactions` until `TakeTransaction` removes it, and a failure faults the waiting
 * order. Orders and billing results are matched by product SKU alone, so the oldest match in each
 * list goes first.
 */
#include "base/Log.h"
#include "base/ScopeExit.h"
#include "core/localization/GlobalLocalization.h"
#include "data/FindRow.h"
#include "data/GameCatalog.h"
#include "data/store/IapId.h"
#include "engine/assets/Preferences.h"
#include "engine/scene/Time.h"
#include "store/Store.h"

namespace {

constexpr const char* RestoreNonce = "RestoreNonce";
constexpr float ConsumeTimeoutSeconds = 2;

std::vector<std::string> ProductIds() {
    std::vector<std::string> ids;
    for (const auto& product : GameCatalog::Get().Products())
        if (!product->ToString().empty()) ids.push_back(product->ToString());
    return ids;
}

} // namespace

Ref<IapId> Store::FindIapId(std::string_view sku) {
    return GameCatalog::Get().FindProduct(sku);
}

std::string Store::GetPrice(Ref<IapId> iapId) {
    return iapId ? Iap::GetItemPrice(iapId->ToString()) : "";
}

std::string Store::GetPriceOrGet(std::string_view sku) {
    const std::string price = GetPrice(FindIapId(sku));
    return price.empty() ? GlobalLocalization::Get() : price;
}

// A price text is the sign that billing knows the product, so an empty one counts as not loaded.
bool Store::HasLoaded(const std::string& sku) {
    return !Iap::GetItemPrice(sku).empty();
}

// The handlers are added before `Iap::Initialize`, so an event raised during that call already
// finds them.
void Store::StartBilling(const Vexlo::Parameters& payload) {
    Iap::InitializedEvent.Add(this, &Store::IapInitializedEvent);
    Iap::PurchaseEvent.Add(this, &Store::IapPurchaseEvent);
    Iap::ItemUpdateEvent.Add(this, &Store::IapItemUpdateEvent);
    Iap::SubscriptionUpdateEvent.Add(this, &Store::IapSubscriptionUpdateEvent);
    Iap::ConsumeEvent.Add(this, &Store::IapConsumeEvent);
    _initialized = true;
    Iap::Initialize(ProductIds(), payload);
}

void Store::IapInitializedEvent(const Iap::IapEvent& event) {
    if (!event.success) return Log::Error("Iap failed to initialize");
    // A failed start returns above and leaves `_ready` as it was, so `CanMakePayments` does not
    // turn true.
    _ready = Iap::CanMakePayments();
    Iap::UpdateItems();
}

void Store::IapItemUpdateEvent(const Iap::IapEvent& event) {
    ItemsUpdated.Raise(event.errorMessage);
}

void Store::IapSubscriptionUpdateEvent(const Iap::SubscriptionEvent& subscription) {
    if (subscription.IsActive()) SubscriptionUpdated.Raise(subscription.expiration);
}

void Store::IapConsumeEvent(const Iap::ProductEvent&) {}

// The outcome arrives through `IapPurchaseEvent`, which finds the order only if it is in
// `WaitingPayment` by then.
void Store::StartIapPurchase(const Order& order) {
    const std::string sku = order.Buyable().BuyInfo().ProductSku();
    if (GameCatalog::Get().IsSubscription(sku))
        Iap::BuySubscription(sku, order.Placement());
    else
        Iap::Buy(sku, order.Placement(), 1, GetAnalyticsData(order.Buyable()));
}

Vexlo::Parameters Store::GetAnalyticsData(const IBuyable&) {
    return {{"offer", "false"}};
}

void Store::IapPurchaseEvent(const Iap::Transaction& transaction) {
    const bool taken = transaction.success ? AcceptPurchase(transaction) : FailPurchase(transaction);
    // A subscription's renewals come without an order.
    if (!taken && !GameCatalog::Get().IsSubscription(transaction.productSku)) SyncError.Raise();
}

bool Store::AcceptPurchase(const Iap::Transaction& transaction) {
    const std::string& sku = transaction.productSku;
    if (const Ref<IapId> product = FindIapId(sku); product && product->GetType() == IapId::IapType::Consumable)
        Iap::ConsumeItem(sku);
    // With no order waiting, the factory may supply one to carry the payment. Failing that, the
    // transaction is not kept and false is returned.
    if (!FindWaitingOrder(sku) && !CreateOrderForProductId(sku)) return false;
    // A transaction reported again while its id is still in the list is not added twice, so it
    // cannot pay for two orders.
    if (!FindRow(_succeededTransactions, &Iap::Transaction::id, transaction.id))
        _succeededTransactions.push_back(transaction);
    return true;
}

bool Store::FailPurchase(const Iap::Transaction& transaction) {
    const OrderPtr order = FindWaitingOrder(transaction.productSku);
    if (!order) return false;
    Log::Info("IapPurchaseFail {}", transaction.errorMessage);
    order->Fault(transaction.error == Iap::TransactionError::Cancel ? OrderError::Canceled
                                                                    : OrderError::CurrencyNotAvailable);
    // Without a price for the product, billing is asked to refresh, and its answer comes through
    // `IapItemUpdateEvent`.
    if (!HasLoaded(transaction.productSku)) Iap::UpdateItems();
    return true;
}

// Erases the first match, so one transaction pays for one order: with two kept for a SKU, two
// calls give true and a third gives false.
bool Store::TakeTransaction(const std::string& sku) {
    const auto transaction = std::ranges::find(_succeededTransactions, sku, &Iap::Transaction::productSku);
    if (transaction == _succeededTransactions.end()) return false;
    _succeededTransactions.erase(transaction);
    return true;
}

Store::OrderPtr Store::FindWaitingOrder(const std::string& sku) const {
    for (const OrderPtr& order : Buyer().Orders().Entries()) {
        const bool waiting = !order->IsFinished() && order->State() == OrderState::WaitingPayment;
        if (waiting && order->Buyable().BuyInfo().ProductSku() == sku) return order;
    }
    return nullptr;
}

// Gives null when there is no factory or it knows no buyable. The payment has already been made,
// so the order is moved on by `WaitPayment` before it joins the buyer's orders.
Store::OrderPtr Store::CreateOrderForProductId(const std::string& sku) {
    const auto buyable = _iapBuyableFactory ? _iapBuyableFactory(sku) : nullptr;
    if (!buyable) return nullptr;
    auto order = std::make_shared<Order>(*buyable, Currency::Iap);
    order->WaitPayment();
    Buyer().Orders().Add(order);
    return order;
}

void Store::UpdateItems() {
    WillUpdateItems.Raise();
    // The counter gives each restore a new payload: a stored 4 sends "5" and saves 5. The payload
    // has to be set before the refresh is requested below.
    const int nonce = Engine::Preferences::GetInt(RestoreNonce) + 1;
    _iapPayload.Set(RestoreNonce, std::to_string(nonce));
    Iap::SetPayload(_iapPayload);
    Engine::Preferences::SetInt(RestoreNonce, nonce);
    Engine::Preferences::Save();
    Iap::UpdateItems();
}

Routine Store::ConsumeAllItemsRoutine() {
    for (const std::string& sku : ProductIds()) {
        bool answered = false;
        // Listening starts before the request, so an answer given during `ConsumeItem` still
        // counts. The listener refers to the local `answered`, so it must be removed before that
        // variable goes, however this pass of the loop ends.
        const Subscription answer = Iap::ConsumeEvent.Add([&answered] { answered = true; });
        const ScopeExit unsubscribe{[answer] { Iap::ConsumeEvent.Remove(answer); }};
        Iap::ConsumeItem(sku);
        // The limit applies to each product in turn: three products that get no answer take about
        // six seconds.
        const auto deadline = Engine::Time::RealNow() + ConsumeTimeoutSeconds;
        while (!answered && Engine::Time::RealNow() < deadline) co_await NextFrame{};
    }
}
