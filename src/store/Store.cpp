/*
 * Carries each order of the bound buyer from payment through delivery to claim. Buy only queues an
 * order; OnFrame then moves it on through UpdateOrder, and removes it once it is finished.
 * Initialize must bind a buyer before orders can be made. The frame hook rests while there are no
 * orders, and the time methods go through Now, which allows for that.
 */
#include "store/Store.h"

#include "base/Fields.h"
#include "data/PlayerServices.h"
#include "data/store/IapId.h"

DESCRIBE(Store, METHODS(UpdateItems, ConsumeAllItems))

namespace {

Ref<Store> current;

// Never negative: a moment that has passed, or none at all, gives zero.
TimeSpan TimeUntil(const std::optional<DateTime>& moment, DateTime from) {
    return moment ? std::max(*moment - from, TimeSpan()) : TimeSpan();
}

TimeSpan Divided(TimeSpan span, float divisor) {
    return TimeSpan::FromMilliseconds(span.TotalMilliseconds() / divisor);
}

} // namespace

Ref<Store> Store::Current() {
    return current;
}

void Store::OnCreated() {
    current = this;
}

void Store::Initialize(std::shared_ptr<IBuyer> buyer, Vexlo::Parameters payload, BuyableFactory iapBuyableFactory) {
    Bind(std::move(buyer));
    _iapBuyableFactory = std::move(iapBuyableFactory);
    // Billing starts only once, however often a login calls this. It reads `payload`, so it must
    // come before the line that moves it away.
    if (!_initialized) StartBilling(payload);
    _iapPayload = std::move(payload);
    Iap::SetPayload(_iapPayload);
    _now = PlayerServices::Current().UtcNow();
}

void Store::Bind(std::shared_ptr<IBuyer> buyer) {
    // Binding the same buyer again keeps its orders and handlers as they are.
    if (_buyer == buyer) return;
    if (_buyer) {
        // Nothing will move these on again, and screens wait for them.
        _buyer->Orders().Clear();
        _buyer->Orders().Added.RemoveAll(this);
        _buyer->Orders().Finished.RemoveAll(this);
    }
    _buyer = std::move(buyer);
    // The hook may be resting from the previous buyer, and the new one may already have orders.
    WakeHooks(HasFrame);
    Buyer().Orders().Added.Add(this, [this](const OrderPtr& order) {
        WakeHooks(HasFrame);
        OrderAdded.Raise(order);
    });
    Buyer().Orders().Finished.Add(this, [this](const OrderPtr& order) { OrderFinished.Raise(order); });
}

// Does not check whether the purchase is possible. RequestPayment does that on a later frame and
// faults the order if it is not.
Store::OrderPtr Store::Buy(const IBuyable& buyable, Currency currency, std::string placement) {
    if (currency == Currency::Unknown) currency = GetBestCurrencyForBuyable(buyable);
    auto order = std::make_shared<Order>(buyable, currency, std::move(placement));
    order->SetUniqueId(UniqueId::Generate());
    Buyer().Orders().Add(order);
    return order;
}

Store::OrderError Store::CanBuy(const IBuyable& buyable, Currency currency) const {
    std::string reason;
    return CanBuy(buyable, currency, reason);
}

Store::OrderError Store::CanBuy(const IBuyable& buyable, Currency currency, std::string& buyerCantBuyReason) const {
    if (currency == Currency::Unknown) currency = GetBestCurrencyForBuyable(buyable);
    const OrderError error = Purchasing::CanBuy(Buyer(), buyable, currency, buyerCantBuyReason);
    if (error != OrderError::None || currency != Currency::Iap) return error;
    // Real money also needs billing to be ready and the product's SKU to be known.
    return _ready && FindIapId(buyable.BuyInfo().ProductSku()) ? OrderError::None : OrderError::CurrencyNotAvailable;
}

std::vector<Store::OrderPtr> Store::GetOrdersForBuyable(const IBuyable& buyable) const {
    // This is a copy, so the filter below leaves the buyer's own list untouched.
    std::vector<OrderPtr> orders = Buyer().Orders().Entries();
    std::erase_if(orders,
                  [&](const OrderPtr& order) { return order->Buyable().GetUniqueId() != buyable.GetUniqueId(); });
    return orders;
}

/// With no order to carry on it rests, through a match and most of the menus, until an order comes or another buyer
/// is bound.
void Store::OnFrame() {
    // A handler may log in again, and bind another buyer, in the middle of the pass.
    const std::shared_ptr<IBuyer> buyer = _buyer;
    if (!buyer) return;
    if (buyer->Orders().Count() == 0) return IdleHooks(HasFrame);
    // Read once per pass, so that all orders in it are judged by the same time.
    _now = PlayerServices::Current().UtcNow();
    for (const OrderPtr& order : buyer->Orders().Entries()) UpdateOrder(*order);
    buyer->Orders().RemoveFinished();
}

// While the hook rests, `_now` is no longer refreshed, so the clock is read directly.
DateTime Store::Now() const {
    return HooksIdle(HasFrame) ? PlayerServices::Current().UtcNow() : _now;
}

/// One frame carries an order through as many states as it can.
void Store::UpdateOrder(Order& order) {
    // The state is read afresh before each step, because the step before may have moved the order
    // on or finished it. An order with no delivery time can thus be paid for and delivered in one
    // frame.
    const auto isIn = [&](OrderState state) { return !order.IsFinished() && order.State() == state; };
    if (isIn(OrderState::RequestPayment)) RequestPayment(order);
    if (isIn(OrderState::WaitingPayment)) TakePayment(order);
    if (isIn(OrderState::PendingDelivery) && _now >= Require(order.DeliverTime())) order.Deliver();
    if (isIn(OrderState::Delivered) && order.Buyable().BuyInfo().AutoClaim()) ClaimOrder(order);
}

void Store::RequestPayment(Order& order) {
    std::string reason;
    const OrderError error = CanBuy(order.Buyable(), order.GetCurrency(), reason);
    if (error != OrderError::None) return order.Fault(error, reason);
    if (order.GetCurrency() == Currency::Iap) StartIapPurchase(order);
    order.WaitPayment();
}

void Store::TakePayment(Order& order) {
    const BuyableInfo& price = order.Buyable().BuyInfo();
    if (order.GetCurrency() == Currency::Unknown) return;
    // Until the transaction is there the order stays in its state, and the next frame tries again.
    if (order.GetCurrency() == Currency::Iap && !TakeTransaction(price.ProductSku())) return;

    // Taken before the debit, so the hash describes the buyer as it was before paying.
    order.SetStateHash(Buyer().StateHash());
    const DateTime withoutVip = _now + price.DeliveryTime();
    Purchasing::Debit(Buyer().Wallet(), order.Buyable(), order.GetCurrency());
    // With VIP, a multiplier of 2 and a delivery of 60 minutes, the order is due after 30 minutes,
    // and the time without VIP stays at 60.
    order.Buy(_now, CalculateDeliverTimeVip(withoutVip, withoutVip, _now), withoutVip);
}

// An order still on its way is paid off with hard currency and delivered first; a delivered one
// costs nothing. CanClaimOrder has already made sure that the cost exists and can be paid.
bool Store::ClaimOrder(Order& order) {
    if (!CanClaimOrder(order)) return false;
    if (order.State() == OrderState::PendingDelivery) {
        Buyer().Wallet().DebitHardCurrency(*GetOrderClaimCost(order));
        order.Deliver();
    }
    order.WillClaim(Now());
    Buyer().Buy(order.Buyable());
    order.Claim();
    return true;
}

bool Store::CanClaimOrder(const Order& order) const {
    if (order.IsFinished()) return false;
    if (order.State() != OrderState::PendingDelivery) return order.State() == OrderState::Delivered;
    const std::optional<int> cost = GetOrderClaimCost(order);
    return cost && Buyer().Wallet().HasEnoughHardCurrency(*cost);
}

// No value means that the order has no delivery time yet, so there is nothing to skip.
std::optional<int> Store::GetOrderClaimCost(const Order& order) const {
    if (order.State() == OrderState::Delivered) return 0;
    if (!order.DeliverTime()) return std::nullopt;
    return Buyer().GetSkipDeliveryCost(GetOrderRemainingTime(order));
}

TimeSpan Store::GetOrderRemainingTime(const Order& order) const {
    return TimeUntil(order.DeliverTime(), Now());
}

TimeSpan Store::GetOrderRemainingTimeNoVip(const Order& order) const {
    return TimeUntil(order.DeliverTimeNoVip(), Now());
}

// The whole wait from purchase to delivery, which does not shrink as time passes.
TimeSpan Store::GetOrderNoVipDeliveryTime(const Order& order) {
    return TimeUntil(order.DeliverTimeNoVip(), order.BoughtTime().value_or(DateTime()));
}

// For an order made without VIP this works out what VIP would leave: 60 minutes at a multiplier of
// 2, bought 10 minutes ago, gives 20. A rest no longer than the buyer's minimum time to claim
// counts as zero.
TimeSpan Store::GetOrderRemainingTimeVip(const Order& order) const {
    TimeSpan remaining = GetOrderRemainingTime(order);
    if (!order.Vip() && order.BoughtTime())
        remaining =
            *order.BoughtTime() + Divided(GetOrderNoVipDeliveryTime(order), Buyer().VipSpeedMultiplier()) - Now();
    return remaining.TotalSeconds() <= Buyer().MinTimeToClaim() ? TimeSpan() : remaining;
}

TimeSpan Store::GetActualOrderRemainingTime(const Order& order) const {
    return order.Vip() ? GetOrderRemainingTimeVip(order) : GetOrderRemainingTimeNoVip(order);
}

DateTime Store::CalculateDeliverTimeVip(DateTime deliverOriginal, DateTime deliverTimeNoVip,
                                        DateTime boughtTime) const {
    // Only the time after the purchase is divided, so the result never depends on the current
    // time.
    if (!Buyer().HasVip()) return deliverOriginal;
    return boughtTime + Divided(deliverTimeNoVip - boughtTime, Buyer().VipSpeedMultiplier());
}
