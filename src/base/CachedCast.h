#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace CastMemo {

inline constexpr ptrdiff_t Miss = PTRDIFF_MIN;

struct Entry {
    const std::type_info* type = nullptr;
    /// From the complete object to the pointer cast.
    ptrdiff_t top = 0;
    /// From the pointer cast to the result, or `Miss`.
    ptrdiff_t shift = Miss;
};

inline constexpr size_t Entries = 16;

inline size_t Slot(const std::type_info* type) {
    const auto bits = reinterpret_cast<uintptr_t>(type);
    return ((bits >> 3) ^ (bits >> 9)) & (Entries - 1);
}

} // namespace CastMemo

/// `dynamic_cast<To*>(from)`, remembered for each dynamic type that asks. A check that was answered before reads
/// the object's type and its offset from its vtable and compares them; `dynamic_cast` itself walks the class tree,
/// and each miss there compares type names as text. The answer is kept by the object's type and by where `from` lies
/// in it, which decide the cast, so it is exact for interfaces at an offset and several bases alike. (A class with
/// virtual bases is laid out differently while a derived one constructs it: cast such objects only once complete.)
template <class To, class From> To* CachedCast(From* from) {
    static_assert(std::is_polymorphic_v<From>);
    if constexpr (std::is_convertible_v<From*, To*>) {
        return from;
    } else {
        if (!from) return nullptr;
        const std::type_info* type = &typeid(*from);
        const char* self = reinterpret_cast<const char*>(from);
        // NOLINTNEXTLINE(bugprone-casting-through-void): the most derived object's address, as bytes
        const ptrdiff_t top = self - static_cast<const char*>(dynamic_cast<const void*>(from));
        thread_local CastMemo::Entry entries[CastMemo::Entries];
        CastMemo::Entry& entry = entries[CastMemo::Slot(type)];
        if (entry.type != type || entry.top != top) [[unlikely]] {
            To* result = dynamic_cast<To*>(from);
            entry = {type, top, result ? reinterpret_cast<const char*>(result) - self : CastMemo::Miss};
            return result;
        }
        if (entry.shift == CastMemo::Miss) return nullptr;
        return reinterpret_cast<To*>(const_cast<char*>(self) + entry.shift);
    }
}
