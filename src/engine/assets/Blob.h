#pragma once
#include "base/Described.h"

#include <span>
#include <vector>

/// Bulk data in an asset's field, packed as raw bytes: vertices, samples, pixels.
struct Blob {
    std::string bytes;

    template <class T> static Blob Of(const std::vector<T>& items) {
        static_assert(std::is_trivially_copyable_v<T>);
        return {std::string(reinterpret_cast<const char*>(items.data()), items.size() * sizeof(T))};
    }
    template <class T> std::vector<T> As() const {
        static_assert(std::is_trivially_copyable_v<T>);
        std::vector<T> items(bytes.size() / sizeof(T));
        bytes.copy(reinterpret_cast<char*>(items.data()), items.size() * sizeof(T));
        return items;
    }
};

DECLARE_VALUE_CODEC(Blob);
