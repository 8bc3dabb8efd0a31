#pragma once
#include "core/services/Parameters.h"
#include "data/store/Order.h"
#include "data/store/OrderCollection.h"
#include "engine/scene/Component.h"
#include "services/billing/Iap.h"

class IapId;

/// Carries out every purchase, whatever is bought and whatever pays for it, by moving its order on once a frame.
/// It sends no request: the game server learns of an order from its change to `PendingDelivery`.
/// It is a component of the application object.
class Store final : public Engine::Component {
    ENGINE_COMPONENT(Store)

public:
    using Currency = Purchasing::Currency;
    using OrderState = Purchasing::OrderState;
    using OrderError = Purchasing::OrderError;
    using OrderException = Purchasing::OrderException;
    using Order = Purchasing::Order;
    using OrderPtr = Purchasing::OrderPtr;
    using OrderCollection = Purchasing::OrderCollection;
    using BuyableInfo = Purchasing::BuyableInfo;
    using CurrencyValue = Purchasing::CurrencyValue;
    using IBuyable = Purchasing::IBuyable;
    using IBuyer = Purchasing::IBuyer;
    using IWallet = Purchasing::IWallet;
    using IReward = Purchasing::IReward;
    /// Gives the buyable for a product that was paid for while no order waited, or null.
    using BuyableFactory = std::function<std::shared_ptr<const IBuyable>(const std::string& sku)>;

    Event<OrderPtr> OrderAdded;
    /// Claimed, faulted or cancelled.
    Event<OrderPtr> OrderFinished;
    /// Billing reported a purchase that no order waits for, so the profile may be out of date.
    Event<> SyncError;
    Event<> WillUpdateItems;
    /// Billing's error message; empty on success.
    Event<std::string> ItemsUpdated;
    /// The expiration of an active subscription.
    Event<DateTime> SubscriptionUpdated;

    /// The store of the application object; empty when there is none.
    static Ref<Store> Current();

    /// At every login. The earlier buyer's unfinished orders are cancelled. The first call starts billing.
    void Initialize(std::shared_ptr<IBuyer> buyer, Vexlo::Parameters payload, BuyableFactory iapBuyableFactory = {});

    /// Nothing happens to the order before the next frame. Wait for it, then test `IsFaulted` and `GetError`.
    OrderPtr Buy(const IBuyable& buyable, Currency currency = Currency::Unknown, std::string placement = {});
    OrderError CanBuy(const IBuyable& buyable, Currency currency) const;
    OrderError CanBuy(const IBuyable& buyable, Currency currency, std::string& buyerCantBuyReason) const;
    static Currency GetBestCurrencyForBuyable(const IBuyable& buyable) { return GetBestCurrency(buyable.BuyInfo()); }
    /// Those for anything with its id.
    std::vector<OrderPtr> GetOrdersForBuyable(const IBuyable& buyable) const;

    // ---- Orders with a delivery time, which wait to be claimed ----

    /// Before its delivery this costs hard currency. False, changing nothing, when it cannot be claimed.
    bool ClaimOrder(Order& order);
    bool CanClaimOrder(const Order& order) const;
    /// Nothing for an order that has not been paid.
    std::optional<int> GetOrderClaimCost(const Order& order) const;
    TimeSpan GetOrderRemainingTime(const Order& order) const;
    TimeSpan GetOrderRemainingTimeNoVip(const Order& order) const;
    static TimeSpan GetOrderNoVipDeliveryTime(const Order& order);
    /// What would remain with VIP.
    TimeSpan GetOrderRemainingTimeVip(const Order& order) const;
    TimeSpan GetActualOrderRemainingTime(const Order& order) const;
    DateTime CalculateDeliverTimeVip(DateTime deliverOriginal, DateTime deliverTimeNoVip, DateTime boughtTime) const;

    // ---- Real money ----

    bool CanMakePayments() const { return _ready; }
    /// Empty for an unknown product.
    static Ref<IapId> FindIapId(std::string_view sku);
    /// Billing's own text; empty when it has none.
    static std::string GetPrice(Ref<IapId> iapId);
    /// That text, or else the word for "get".
    static std::string GetPriceOrGet(std::string_view sku);
    static bool HasLoaded(const std::string& sku);
    /// What billing reports with a purchase for analytics: store purchases are never offers.
    static Vexlo::Parameters GetAnalyticsData(const IBuyable& buyable);
    /// Restores purchases.
    void UpdateItems();
    void ConsumeAllItems() { StartRoutine(ConsumeAllItemsRoutine()); }

    void OnCreated() override;
    void OnFrame() override;

private:
    using Iap = Vexlo::Modules::Iap;

    IBuyer& Buyer() const { return Require(_buyer); }
    void Bind(std::shared_ptr<IBuyer> buyer);
    void UpdateOrder(Order& order);
    /// This frame's trusted time; the clock's own while the pass rests.
    DateTime Now() const;
    void RequestPayment(Order& order);
    void TakePayment(Order& order);

    void StartBilling(const Vexlo::Parameters& payload);
    void StartIapPurchase(const Order& order);
    bool TakeTransaction(const std::string& sku);
    OrderPtr FindWaitingOrder(const std::string& sku) const;
    OrderPtr CreateOrderForProductId(const std::string& sku);
    bool AcceptPurchase(const Iap::Transaction& transaction);
    bool FailPurchase(const Iap::Transaction& transaction);
    void IapInitializedEvent(const Iap::IapEvent& event);
    void IapPurchaseEvent(const Iap::Transaction& transaction);
    void IapItemUpdateEvent(const Iap::IapEvent& event);
    void IapSubscriptionUpdateEvent(const Iap::SubscriptionEvent& subscription);
    /// A consume needs no answer here; only the consume-all routine waits on it.
    void IapConsumeEvent(const Iap::ProductEvent& event);
    Routine ConsumeAllItemsRoutine();

    std::shared_ptr<IBuyer> _buyer;
    /// The trusted time at which this frame's pass began.
    DateTime _now;
    bool _initialized = false;
    bool _ready = false;
    BuyableFactory _iapBuyableFactory;
    Vexlo::Parameters _iapPayload;
    /// Paid for, and not yet taken by an order.
    std::vector<Iap::Transaction> _succeededTransactions;
};
