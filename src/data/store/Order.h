#pragma once
#include "core/tasks/Task.h"
#include "data/store/Purchasing.h"

namespace Purchasing {

enum class OrderState { RequestPayment, WaitingPayment, PendingDelivery, Delivered, WillClaim, Claimed };
ENUM_NAMES(OrderState, RequestPayment, WaitingPayment, PendingDelivery, Delivered, WillClaim, Claimed)

class OrderException final : public Error {
public:
    OrderException(OrderError error, std::string buyerCantBuyReason);

    OrderError GetError() const { return _error; }
    const std::string& BuyerCantBuyReason() const { return _buyerCantBuyReason; }

private:
    OrderError _error;
    std::string _buyerCantBuyReason;
};

/// One purchase, which the store moves through its states. As a task it completes once claimed, or faults with an
/// `OrderException`, which nobody has to read.
class Order final : public Framework::Task, public IUniquelyIdentifiable {
public:
    Order(const IBuyable& buyable, Currency currency, std::string placement = {});
    /// One that has been paid for already.
    Order(const IBuyable& buyable, DateTime deliverTime, DateTime deliverTimeNoVip, DateTime boughtTime,
          std::optional<DateTime> claimedTime = {});

    UniqueId GetUniqueId() const override { return _uniqueId; }
    void SetUniqueId(UniqueId id) override { _uniqueId = id; }
    const IBuyable& Buyable() const { return *_buyable; }
    Currency GetCurrency() const { return _currency; }
    const std::string& Placement() const { return _placement; }
    /// The buyer's, from before the payment.
    int StateHash() const { return _stateHash; }
    void SetStateHash(int hash) { _stateHash = hash; }
    OrderState State() const { return _state; }
    /// `None` unless it is faulted; `Canceled` also for an order that a new login ended.
    OrderError GetError() const;

    const std::optional<DateTime>& BoughtTime() const { return _boughtTime; }
    const std::optional<DateTime>& DeliverTime() const { return _deliverTime; }
    const std::optional<DateTime>& DeliverTimeNoVip() const { return _deliverTimeNoVip; }
    const std::optional<DateTime>& ClaimedTime() const { return _claimedTime; }
    /// Its delivery was shortened.
    bool Vip() const { return _deliverTimeNoVip.value_or(DateTime()) > _deliverTime.value_or(DateTime()); }

    void RequestPayment() { SetState(OrderState::RequestPayment); }
    void WaitPayment() { SetState(OrderState::WaitingPayment); }
    void Buy(DateTime now, DateTime deliverAt, DateTime deliverNoVipAt);
    void Deliver() { SetState(OrderState::Delivered); }
    void WillClaim(DateTime now);
    void Claim() { SetState(OrderState::Claimed); }
    /// The state stays what it was.
    void Fault(OrderError error, std::string buyerCantBuyReason = {});

    /// Runs after each change of state, and for `Claimed` before the task finishes.
    Order& OnStateChanged(std::function<void(Order&)> continuation);
    /// Finishes when the order reaches that state or finishes, and faults with it.
    Framework::TaskPtr WaitState(OrderState state);
    Framework::TaskPtr WaitBought() { return WaitState(OrderState::PendingDelivery); }

    std::string ToString() const;

private:
    class WaitTask;

    bool ShouldObserveException(const std::exception_ptr& exception) const override;
    void OnDisposed() override { _stateChanged.clear(); }
    void SetState(OrderState state);

    UniqueId _uniqueId;
    std::shared_ptr<const IBuyable> _buyable;
    Currency _currency;
    std::string _placement;
    int _stateHash = 0;
    OrderState _state = OrderState::RequestPayment;
    std::optional<DateTime> _boughtTime, _deliverTime, _deliverTimeNoVip, _claimedTime;
    std::vector<std::function<void(Order&)>> _stateChanged;
};

} // namespace Purchasing
