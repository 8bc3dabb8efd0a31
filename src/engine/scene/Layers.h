/*
 * Keeps a set of layers as one bit each, so that union, intersection and complement are single
 * integer operations.
 */
#pragma once
#include "base/Described.h"

#include <cstdint>
#include <initializer_list>

/// A set of the 32 layers. In content: a list of layer numbers, `all`, or `{except: [5, 8]}`.
struct LayerMask {
    uint32_t bits = 0;

    static const LayerMask All;

    // Each number must be from 0 to 31, as a wider shift is undefined; duplicates change nothing.
    // `Of({0, 3})` gives bits 1 | 8 = 9.
    static constexpr LayerMask Of(std::initializer_list<int> layers) {
        LayerMask mask;
        for (const int layer : layers) mask.bits |= 1u << layer;
        return mask;
    }
    constexpr bool Contains(int layer) const { return (bits >> layer & 1) != 0; }

    constexpr LayerMask operator|(LayerMask other) const { return {bits | other.bits}; }
    constexpr LayerMask operator&(LayerMask other) const { return {bits & other.bits}; }
    constexpr LayerMask operator~() const { return {~bits}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

inline constexpr LayerMask LayerMask::All{~0u};

DECLARE_VALUE_CODEC(LayerMask);
