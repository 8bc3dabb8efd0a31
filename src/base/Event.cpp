/*
 * Keeps an event's handlers in a shared list that is replaced, not edited, at an add or removal.
 * RaiseWith holds on to the list it started with, so handlers may add, remove or clear while it
 * runs. Handlers whose receiver is gone are passed over, and dropped at the next rebuild.
 */
#include "base/Event.h"

#include <algorithm>
#include <atomic>
#include <optional>

struct EventBase::Handler {
    // Empty for a handler without a receiver, which always counts as alive; a receiver that was
    // destroyed leaves a handle that gives null.
    std::optional<Handle> receiver;
    Key key;
    Subscription subscription;
    // Shared, so that rebuilding the list does not copy the callable or split the state of a
    // mutable lambda.
    std::shared_ptr<const Call> call;

    bool IsAlive() const { return !receiver || receiver->Get(); }
    bool BelongsTo(const Tracked* owner) const { return owner ? receiver && receiver->Get() == owner : !receiver; }
};

int EventBase::Count() const {
    return _handlers ? static_cast<int>(std::ranges::count_if(*_handlers, &Handler::IsAlive)) : 0;
}

template <class Predicate> void EventBase::RemoveWhere(Predicate matches) {
    if (!_handlers) return;
    auto kept = std::make_shared<std::vector<Handler>>();
    for (const Handler& handler : *_handlers)
        if (handler.IsAlive() && !matches(handler)) kept->push_back(handler);
    _handlers = std::move(kept);
}

Subscription EventBase::AddHandler(const Tracked* receiver, Key key, Call call) {
    // One counter serves all events, and the first number is 1, which leaves 0 for
    // Subscription::None.
    static std::atomic<uint32_t> lastSubscription = 0;
    const Subscription subscription{++lastSubscription};

    auto handlers = std::make_shared<std::vector<Handler>>();
    if (_handlers) std::ranges::copy_if(*_handlers, std::back_inserter(*handlers), &Handler::IsAlive);
    handlers->push_back({receiver ? std::optional(receiver->GetHandle()) : std::nullopt, key, subscription,
                         std::make_shared<const Call>(std::move(call))});
    _handlers = std::move(handlers);
    return subscription;
}

void EventBase::RemoveHandler(const Tracked* receiver, Key key) {
    if (!_handlers) return;
    const auto latest = std::find_if(_handlers->rbegin(), _handlers->rend(), [&](const Handler& handler) {
        return handler.key == key && handler.BelongsTo(receiver);
    });
    if (latest != _handlers->rend()) Remove(latest->subscription);
}

void EventBase::Remove(Subscription subscription) {
    RemoveWhere([subscription](const Handler& handler) { return handler.subscription == subscription; });
}

void EventBase::RemoveAll(const Tracked* receiver) {
    RemoveWhere([receiver](const Handler& handler) { return handler.BelongsTo(receiver); });
}

void EventBase::RaiseWith(void* const* arguments) const {
    // A handler removed during the raise is still called by it if its receiver lives.
    const auto snapshot = _handlers;
    if (!snapshot) return;
    for (const Handler& handler : *snapshot)
        if (handler.IsAlive()) (*handler.call)(arguments);
}
