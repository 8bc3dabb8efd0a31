#pragma once
#include "base/Described.h"

#include <array>
#include <cstdint>

/// Identifies a version of a bundle, or a template on the wire. Not for secrets.
struct Hash128 {
    std::array<uint8_t, 16> bytes{};

    static Hash128 Of(std::string_view data);
    /// 32 hexadecimal digits; anything else gives the invalid hash.
    static Hash128 Parse(std::string_view text);

    bool IsValid() const { return *this != Hash128{}; }
    std::string ToString() const;
    auto operator<=>(const Hash128&) const = default;
};

DECLARE_VALUE_CODEC(Hash128);
