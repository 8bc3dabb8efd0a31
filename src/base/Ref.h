#pragma once
#include "base/CachedCast.h"
#include "base/Error.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <type_traits>

class Tracked;

/// A `Ref` without its type: a slot of the table of tracked things, and the generation in which it was taken.
struct Handle {
    /// Each slot's generation, which a `Ref` reads alone, and in another array each slot's target.
    static uint32_t* generations;
    static Tracked** targets;

    uint32_t slot = 0;
    uint32_t generation = 0;

    Tracked* Get() const { return generations[slot] == generation ? targets[slot] : nullptr; }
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
///
/// It keeps the target's address as a `T` beside its handle, found once when it is made, so that using it only
/// checks that the slot still holds the same generation. Its bytes begin with the `Handle`.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(U* target) : _handle(target ? HandleOf(*target) : Handle{}), _target(_handle.slot != 0 ? target : nullptr) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(U& target) : _handle(HandleOf(target)), _target(_handle.slot != 0 ? &target : nullptr) {}
    template <class U>
        requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>)
    Ref(Ref<U> other) : _handle(other._handle), _target(other.Get()) {}

    /// The caller vouches that the handle's target is a `T`.
    static Ref FromHandle(Handle handle) {
        Tracked* target = handle.Get();
        if constexpr (std::is_base_of_v<Tracked, T>)
            return Ref(handle, static_cast<T*>(target));
        else
            return Ref(handle, CachedCast<T>(target));
    }

    /// Null when empty. Do not keep the pointer across a frame.
    T* Get() const { return Handle::generations[_handle.slot] == _handle.generation ? _target : nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* target = Get();
        if (!target) ThrowEmptyReference();
        return *target;
    }
    explicit operator bool() const { return Get() != nullptr; }

    /// The same target as a `U`; empty when it is not one.
    template <class U> Ref<U> As() const {
        U* target = CachedCast<U>(Get());
        return target ? Ref<U>(_handle, target) : Ref<U>();
    }
    Handle GetHandle() const { return _handle; }

    /// All empty references are equal, whether never set or destroyed.
    template <class U> bool operator==(const Ref<U>& other) const {
        const bool live = Get() != nullptr;
        return live == (other.Get() != nullptr) && (!live || _handle == other._handle);
    }
    template <class U> bool operator==(const U* other) const {
        if constexpr (std::is_convertible_v<const U*, const T*> || std::is_convertible_v<const T*, const U*>)
            return Get() == other;
        else
            return _handle.Get() == CachedCast<const Tracked>(other);
    }
    bool operator==(std::nullptr_t) const { return !*this; }

private:
    template <class> friend class Ref;

    Ref(Handle handle, T* target) : _handle(handle), _target(target) {}

    template <class U> static Handle HandleOf(const U& target) {
        if constexpr (std::is_base_of_v<Tracked, U>)
            return static_cast<const Tracked&>(target).GetHandle();
        else
            return CastToTracked(target).GetHandle();
    }

    template <class U> static const Tracked& CastToTracked(const U& target) {
        if (const Tracked* tracked = CachedCast<const Tracked>(&target)) return *tracked;
        throw std::bad_cast();
    }

    Handle _handle;
    /// Null whenever the handle is the empty one, whose slot's generation always matches.
    T* _target = nullptr;
};

template <class T> Ref(T*) -> Ref<T>;
template <class T>
    requires std::is_polymorphic_v<T>
Ref(T&) -> Ref<T>;

/// Hashes the slot, so an entry whose key was destroyed can still be found and erased by that key.
template <class T> struct std::hash<Ref<T>> {
    size_t operator()(const Ref<T>& ref) const noexcept { return ref.GetHandle().slot; }
};
