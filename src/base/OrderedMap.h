#pragma once
#include "base/Error.h"

#include <initializer_list>
#include <ranges>
#include <utility>
#include <vector>

/// A dictionary that keeps its entries in the order added. Keys need only `==`. Lookup is linear, which wins at the
/// sizes of game tables; use `std::unordered_map` for thousands of entries. Adding invalidates pointers to values.
template <class Key, class Value> class OrderedMap {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<Key, Value>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const auto& [key, value] : entries) Set(key, value);
    }

    /// Null when the key is absent.
    Value* Find(const Key& key) {
        const auto entry = Locate(key);
        return entry == end() ? nullptr : &entry->second;
    }
    const Value* Find(const Key& key) const { return const_cast<OrderedMap*>(this)->Find(key); }
    bool Contains(const Key& key) const { return Find(key) != nullptr; }

    /// Throws `KeyNotFound` when the key is absent.
    Value& At(const Key& key) {
        if (Value* value = Find(key)) return *value;
        throw Error(ErrorKind::KeyNotFound, "The given key was not present in the dictionary.");
    }
    const Value& At(const Key& key) const { return const_cast<OrderedMap*>(this)->At(key); }
    Value ValueOr(const Key& key, const Value& fallback = {}) const {
        const Value* value = Find(key);
        return value ? *value : fallback;
    }

    /// Throws `Argument` when the key is present.
    Value& Add(Key key, Value value) {
        if (Contains(key)) throw Error(ErrorKind::Argument, "An item with the same key has already been added.");
        return _entries.emplace_back(std::move(key), std::move(value)).second;
    }
    /// Adds, or replaces in place.
    Value& Set(const Key& key, Value value) { return FindOrAdd(key) = std::move(value); }
    Value& FindOrAdd(const Key& key) {
        Value* value = Find(key);
        return value ? *value : _entries.emplace_back(key, Value{}).second;
    }
    bool Remove(const Key& key) {
        const auto entry = Locate(key);
        if (entry == end()) return false;
        _entries.erase(entry);
        return true;
    }

    auto Keys() const { return std::views::keys(_entries); }
    auto Values() const { return std::views::values(_entries); }

    void clear() { _entries.clear(); }
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    bool operator==(const OrderedMap&) const = default;

private:
    iterator Locate(const Key& key) {
        auto entry = begin();
        while (entry != end() && !(entry->first == key)) ++entry;
        return entry;
    }

    std::vector<value_type> _entries;
};
