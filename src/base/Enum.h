/*
 * Ties an enumeration to a constant table of its names and values, so that it can be printed,
 * parsed and listed. ENUM_NAMES defines an overload of EnumEntries that argument-dependent lookup
 * finds through TypeTag, NamedEnum tests for it, and EnumTable holds its result. The functions
 * search that table from front to back, so the order of the list settles ties.
 */
#pragma once
#include "base/Described.h"
#include "base/Error.h"

#include <array>
#include <vector>

template <class E> struct EnumEntry {
    std::string_view name;
    E value;
};

/// Lists an enumeration's names, after it in its header and namespace (after the class, for a nested one):
///     ENUM_NAMES(Team, None, A, B)
#define ENUM_NAMES(Type, ...)                                                                                          \
    [[maybe_unused]] constexpr auto EnumEntries(TypeTag<Type>) {                                                       \
        using Self = Type;                                                                                             \
        return std::array{FOR_EACH(ENUM_ENTRY, __VA_ARGS__)};                                                          \
    }
#define ENUM_ENTRY(name) EnumEntry<Self>{#name, Self::name},

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumEntries(TypeTag<E>{}); };

template <NamedEnum E> inline constexpr auto EnumTable = EnumEntries(TypeTag<E>{});

/// The member's name, or the number for a value that has none.
template <NamedEnum E> std::string EnumName(E value) {
    // Of two names for one value, the one listed first is returned.
    for (const auto& entry : EnumTable<E>)
        if (entry.value == value) return std::string(entry.name);
    // A value of 7 without a name gives "7", which TryParseEnum will not read back, since it
    // compares names only.
    return std::to_string(static_cast<long long>(value));
}

/// By exact name.
template <NamedEnum E> std::optional<E> TryParseEnum(std::string_view name) {
    for (const auto& entry : EnumTable<E>)
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

template <NamedEnum E> E ParseEnum(std::string_view name) {
    if (const auto value = TryParseEnum<E>(name)) return *value;
    throw Error(ErrorKind::Argument, "Requested value '" + std::string(name) + "' was not found.");
}

// A combination of flags counts as defined only if it is listed itself.
template <NamedEnum E> bool IsDefined(E value) {
    for (const auto& entry : EnumTable<E>)
        if (entry.value == value) return true;
    return false;
}

template <NamedEnum E> std::vector<E> EnumValues() {
    std::vector<E> values;
    values.reserve(std::size(EnumTable<E>));
    for (const auto& entry : EnumTable<E>) values.push_back(entry.value);
    return values;
}
