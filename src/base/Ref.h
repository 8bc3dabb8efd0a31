#pragma once
#include "base/Error.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <type_traits>

class Tracked;

/// A `Ref` without its type: a slot of the table of tracked things, and the generation in which it was taken.
struct Handle {
    struct Slot {
        Tracked* target;
        uint32_t generation;
    };
    static Slot* slots;

    uint32_t slot = 0;
    uint32_t generation = 0;

    Tracked* Get() const { return slots[slot].generation == generation ? slots[slot].target : nullptr; }
    bool operator==(const Handle&) const = default;
};

/// The base of whatever a `Ref` can point at or an `Event` can call. References are for the main thread only.
class Tracked {
public:
    Tracked() = default;
    /// A copy is another thing: references keep pointing at the original.
    Tracked(const Tracked&) {}
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked();

    Handle GetHandle() const { return _handle.slot != 0 ? _handle : TakeSlot(); }

protected:
    /// Empties every reference to this, now and to come, although its memory may live on.
    void Untrack();

private:
    Handle TakeSlot() const;

    mutable Handle _handle;
    bool _untracked = false;
};

/// A reference that does not own its target and turns false once that is destroyed. Using an empty one throws.
/// `T` derives from `Tracked`, or is an interface that the target implements. It may be incomplete until used.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(U* target) : _handle(target ? HandleOf(*target) : Handle{}) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(U& target) : _handle(HandleOf(target)) {}
    template <class U>
        requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>)
    Ref(Ref<U> other) : _handle(other.GetHandle()) {}

    /// The caller vouches that the handle's target is a `T`.
    static Ref FromHandle(Handle handle) {
        Ref ref;
        ref._handle = handle;
        return ref;
    }

    /// Null when empty. Do not keep the pointer across a frame.
    T* Get() const {
        static_assert(sizeof(T) > 0, "include the header of the referenced type");
        if constexpr (std::is_base_of_v<Tracked, T>)
            return static_cast<T*>(_handle.Get());
        else
            return dynamic_cast<T*>(_handle.Get());
    }
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* target = Get();
        if (!target) ThrowEmptyReference();
        return *target;
    }
    explicit operator bool() const { return _handle.Get() != nullptr; }

    /// The same target as a `U`; empty when it is not one.
    template <class U> Ref<U> As() const {
        return dynamic_cast<U*>(_handle.Get()) ? Ref<U>::FromHandle(_handle) : Ref<U>();
    }
    Handle GetHandle() const { return _handle; }

    /// All empty references are equal, whether never set or destroyed.
    template <class U> bool operator==(const Ref<U>& other) const { return _handle.Get() == other.GetHandle().Get(); }
    template <class U> bool operator==(const U* other) const {
        return _handle.Get() == dynamic_cast<const Tracked*>(other);
    }
    bool operator==(std::nullptr_t) const { return !*this; }

private:
    template <class U> static Handle HandleOf(const U& target) {
        return dynamic_cast<const Tracked&>(target).GetHandle();
    }

    Handle _handle;
};

template <class T> Ref(T*) -> Ref<T>;
template <class T>
    requires std::is_polymorphic_v<T>
Ref(T&) -> Ref<T>;

/// Hashes the slot, so an entry whose key was destroyed can still be found and erased by that key.
template <class T> struct std::hash<Ref<T>> {
    size_t operator()(const Ref<T>& ref) const noexcept { return ref.GetHandle().slot; }
};
