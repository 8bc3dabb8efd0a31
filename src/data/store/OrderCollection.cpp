/*
 * Keeps the orders and passes their changes on as events of the collection. `Add` hooks into an
 * order, and the bulk removals all go through `Remove`, so `Removed` is raised for each order that
 * goes.
 */
#include "data/store/OrderCollection.h"

#include "base/Format.h"
#include "base/Text.h"
#include "data/store/Order.h"

#include <algorithm>

namespace Purchasing {
namespace {

OrderPtr Share(Order& order) {
    return std::static_pointer_cast<Order>(order.shared_from_this());
}

} // namespace

bool OrderCollection::Add(const OrderPtr& order) {
    if (Contains(order)) return false;
    _orders.push_back(order);
    // The order keeps this handler and may outlive the collection, so the reference is tested
    // before use.
    order->OnStateChanged([self = Ref(this)](Order& changed) {
        if (self) self->StateChanged.Raise(Share(changed));
    });
    order->OnFinished<Order>(this, [this](Order& finished) { Finished.Raise(Share(finished)); });
    Added.Raise(order);
    return true;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): by value, since it may be one that the call replaces or removes
bool OrderCollection::Remove(OrderPtr order) {
    // Taken out before it is disposed, so handlers that run during disposal no longer find it
    // here.
    if (std::erase(_orders, order) == 0) return false;
    order->Dispose();
    Removed.Raise(order);
    return true;
}

int OrderCollection::RemoveWhere(const std::function<bool(const Order&)>& predicate) {
    int removed = 0;
    // Walks a copy, since `Remove` edits the list. An order that a handler removed meanwhile is
    // not counted.
    for (const OrderPtr& order : Entries())
        if (predicate(*order) && Remove(order)) ++removed;
    return removed;
}

void OrderCollection::RemoveFinished() {
    RemoveWhere([](const Order& order) { return order.IsFinished(); });
}

void OrderCollection::Clear() {
    RemoveWhere([](const Order&) { return true; });
}

bool OrderCollection::Contains(const OrderPtr& order) const {
    return std::ranges::find(_orders, order) != _orders.end();
}

std::string OrderCollection::ToString() const {
    std::vector<std::string> texts;
    texts.reserve(_orders.size());
    for (const OrderPtr& order : _orders) texts.push_back(order->ToString());
    return Format("{0} [{1}]", "OrderCollection", Text::Join(texts, ","));
}

} // namespace Purchasing
