#pragma once
#include "base/Ref.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

/// Names one handler of an event, for removing a lambda.
enum class Subscription : uint32_t { None = 0 };

/// What all events share, whatever their arguments.
class EventBase {
public:
    EventBase() = default;
    /// Subscribers belong to the original: a copy starts with none, and assigning keeps one's own.
    EventBase(const EventBase&) {}
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): it copies nothing
    EventBase& operator=(const EventBase&) { return *this; }

    /// Handlers whose receiver still exists.
    int Count() const;
    bool HasHandlers() const { return Count() > 0; }
    void Remove(Subscription subscription);
    /// Removes every method and lambda that was added for this receiver.
    void RemoveAll(const Tracked* receiver);
    void Clear() { _handlers.reset(); }

protected:
    /// The bytes of a function or method pointer.
    using Key = std::array<uintptr_t, 2>;
    using Call = std::function<void(void* const* arguments)>;

    template <class Function> static Key KeyOf(Function function) {
        Key key{};
        std::memcpy(key.data(), &function, sizeof function);
        return key;
    }
    Subscription AddHandler(const Tracked* receiver, Key key, Call call);
    void RemoveHandler(const Tracked* receiver, Key key);
    void RaiseWith(void* const* arguments) const;

private:
    struct Handler;
    template <class Predicate> void RemoveWhere(Predicate matches);

    /// Replaced on every change, never edited, so that raising walks a snapshot.
    std::shared_ptr<const std::vector<Handler>> _handlers;
};

/// A multicast event. Raising calls the handlers that were there when it began, in the order added, and skips
/// receivers that have been destroyed. A handler may be added twice. An exception ends the raise and passes on.
/// A handler takes the event's arguments, or none.
template <class... Args> class Event : public EventBase {
public:
    template <class Receiver, class Method>
        requires std::is_member_function_pointer_v<Method>
    void Add(Receiver* receiver, Method method) {
        static_assert(std::is_base_of_v<Tracked, Receiver>, "an event's receiver derives from Tracked");
        AddHandler(receiver, KeyOf(method), Adapt(std::bind_front(method, receiver)));
    }
    /// A lambda that lasts as long as `receiver` does.
    template <class Lambda>
        requires std::is_class_v<Lambda>
    Subscription Add(const Tracked* receiver, Lambda lambda) {
        return AddHandler(receiver, {}, Adapt(std::move(lambda)));
    }
    /// A function, or a lambda that stays until it is removed.
    template <class Function> Subscription Add(Function function) {
        if constexpr (std::is_pointer_v<Function>)
            return AddHandler(nullptr, KeyOf(function), Adapt(function));
        else
            return AddHandler(nullptr, {}, Adapt(std::move(function)));
    }

    /// Adds the method after removing an earlier add of it, so that a receiver that sets itself up again, such as the
    /// owner of a recycled row, is still called once.
    template <class Receiver, class Method>
        requires std::is_member_function_pointer_v<Method>
    void AddOnce(Receiver* receiver, Method method) {
        Remove(receiver, method);
        Add(receiver, method);
    }

    using EventBase::Remove;
    /// Removes the most recent such handler, if there is one.
    template <class Method> void Remove(const Tracked* receiver, Method method) {
        RemoveHandler(receiver, KeyOf(method));
    }
    template <class Function> void Remove(Function* function) { RemoveHandler(nullptr, KeyOf(function)); }

    void Raise(Args... arguments) const {
        void* const pointers[] = {const_cast<void*>(static_cast<const void*>(std::addressof(arguments)))..., nullptr};
        RaiseWith(pointers);
    }

private:
    template <class Function> static Call Adapt(Function function) {
        return [function = std::move(function)]([[maybe_unused]] void* const* pointers) mutable {
            if constexpr (std::is_invocable_v<Function&, Args&...>)
                Apply(function, pointers, std::index_sequence_for<Args...>{});
            else
                function();
        };
    }
    template <class Function, size_t... Index>
    static void Apply(Function& function, [[maybe_unused]] void* const* pointers, std::index_sequence<Index...>) {
        function(*static_cast<std::remove_reference_t<Args>*>(pointers[Index])...);
    }
};
