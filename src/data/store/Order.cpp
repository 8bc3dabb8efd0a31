/*
 * Drives a purchase through its states and reports the outcome as a task. Each step forward goes
 * through `SetState`, which runs the listeners and finishes the task once the state is `Claimed`.
 * `Fault` goes around it: the task ends with an `OrderException` and the state is left alone.
 * `WaitState` therefore listens both to the states and to the finish.
 */
#include "data/store/Order.h"

#include "base/Format.h"

namespace Purchasing {
namespace {

/// A buyable that no `shared_ptr` owns is a packaged asset, which stays loaded.
std::shared_ptr<const IBuyable> Hold(const IBuyable& buyable) {
    // The first argument supplies the ownership and the second the address, so an empty lock still
    // gives a usable pointer that owns nothing.
    return {buyable.weak_from_this().lock(), &buyable};
}

void SetOnce(std::optional<DateTime>& time, DateTime value, const char* complaint) {
    if (time) throw Error(ErrorKind::InvalidOperation, complaint);
    time = value;
}

} // namespace

OrderException::OrderException(OrderError error, std::string buyerCantBuyReason)
    : Error(EnumName(error) + ": " + buyerCantBuyReason),
      _error(error),
      _buyerCantBuyReason(std::move(buyerCantBuyReason)) {}

class Order::WaitTask final : public Framework::ActionTask {
    bool ShouldObserveException(const std::exception_ptr& exception) const override {
        return !ErrorAs<OrderException>(exception) && Task::ShouldObserveException(exception);
    }
};

Order::Order(const IBuyable& buyable, Currency currency, std::string placement)
    : _buyable(Hold(buyable)), _currency(currency), _placement(std::move(placement)) {}

Order::Order(const IBuyable& buyable, DateTime deliverTime, DateTime deliverTimeNoVip, DateTime boughtTime,
             std::optional<DateTime> claimedTime)
    : Order(buyable, Currency::Unknown) {
    // Nobody can be listening yet, so this only records the times. A claimed time does not move
    // the state on from `PendingDelivery`.
    Buy(boughtTime, deliverTime, deliverTimeNoVip);
    _claimedTime = claimedTime;
}

OrderError Order::GetError() const {
    if (!IsFaulted()) return OrderError::None;
    const auto* failure = ErrorAs<OrderException>(Exception());
    // A fault with an exception of another kind counts as canceled.
    return failure ? failure->GetError() : OrderError::Canceled;
}

void Order::Buy(DateTime now, DateTime deliverAt, DateTime deliverNoVipAt) {
    // Throws before the delivery time is overwritten, so a second call changes nothing.
    SetOnce(_boughtTime, now, "Can't change bought time");
    _deliverTime = deliverAt;
    SetOnce(_deliverTimeNoVip, deliverNoVipAt, "Can't change deliver time");
    SetState(OrderState::PendingDelivery);
}

void Order::WillClaim(DateTime now) {
    SetOnce(_claimedTime, now, "Can't change claimed time");
    SetState(OrderState::WillClaim);
}

void Order::Fault(OrderError error, std::string buyerCantBuyReason) {
    // Waits still learn of the fault, through `OnFinished`.
    _stateChanged.clear();
    Throw(std::make_exception_ptr(OrderException(error, std::move(buyerCantBuyReason))));
}

void Order::SetState(OrderState state) {
    if (state == _state) return;
    _state = state;
    // Runs over a copy, because a continuation may add another or clear the list by faulting the
    // order.
    for (const auto& continuation : std::vector(_stateChanged)) continuation(*this);
    // A continuation may have finished the order already, and it must not finish twice.
    if (state != OrderState::Claimed || IsFinished()) return;
    _stateChanged.clear();
    Finish(true);
}

Order& Order::OnStateChanged(std::function<void(Order&)> continuation) {
    _stateChanged.push_back(std::move(continuation));
    return *this;
}

Framework::TaskPtr Order::WaitState(OrderState state) {
    const auto wait = std::make_shared<WaitTask>();
    const auto follow = [wait, state](Order& order) {
        if (wait->IsFinished()) return;
        if (order.IsFaulted())
            wait->Throw(order.Exception());
        else if (order.IsFinished() || order.State() == state)
            wait->Complete();
    };
    // The test is for equality: a wait for `PendingDelivery` on an order already `Delivered` lasts
    // until that order finishes.
    follow(*this);
    if (!wait->IsFinished()) OnStateChanged(follow).OnFinished<Order>(follow);
    return wait;
}

bool Order::ShouldObserveException(const std::exception_ptr& exception) const {
    return !ErrorAs<OrderException>(exception) && Task::ShouldObserveException(exception);
}

std::string Order::ToString() const {
    return Format("{0} [Buyable={1}, State={2}, Exception={3}, UniqueId={4}]", "Order", _buyable->GetUniqueId(), _state,
                  ErrorMessage(), _uniqueId);
}

} // namespace Purchasing
