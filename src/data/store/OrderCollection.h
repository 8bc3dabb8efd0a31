#pragma once
#include "base/Event.h"

namespace Purchasing {

class Order;
using OrderPtr = std::shared_ptr<Order>;

/// A buyer's orders, in the order placed. Removing one disposes it, which cancels it unless it has finished.
class OrderCollection final : public Tracked {
public:
    Event<OrderPtr> Added, Removed, StateChanged, Finished;

    /// False when it is there already.
    bool Add(const OrderPtr& order);
    bool Remove(OrderPtr order);
    /// Returns how many went.
    int RemoveWhere(const std::function<bool(const Order&)>& predicate);
    void RemoveFinished();
    void Clear();

    bool Contains(const OrderPtr& order) const;
    int Count() const { return static_cast<int>(_orders.size()); }
    /// A copy, which handlers cannot disturb.
    std::vector<OrderPtr> Entries() const { return _orders; }
    std::string ToString() const;

private:
    std::vector<OrderPtr> _orders;
};

} // namespace Purchasing
