#pragma once
#include <algorithm>
#include <unordered_set>
#include <vector>

namespace AssetSystem {

/// A set that keeps its items in the order added.
template <class T, class Hasher = std::hash<T>> class OrderedSet {
public:
    /// False when it is there already.
    bool Add(const T& item) {
        if (!_members.insert(item).second) return false;
        _items.push_back(item);
        return true;
    }
    /// Returns how many were new.
    int AddRange(const std::vector<T>& items) {
        int added = 0;
        for (const T& item : items) added += Add(item);
        return added;
    }

    bool Remove(T item) {
        return RemoveAll([&](const T& other) { return other == item; }) > 0;
    }
    /// Returns how many went.
    template <class Predicate> int RemoveAll(Predicate matches) {
        return static_cast<int>(
            std::erase_if(_items, [&](const T& item) { return matches(item) && _members.erase(item); }));
    }
    void Clear() {
        _members.clear();
        _items.clear();
    }

    bool Contains(const T& item) const { return _members.contains(item); }
    int Count() const { return static_cast<int>(_items.size()); }
    const T& operator[](int position) const { return _items.at(position); }
    const std::vector<T>& Items() const { return _items; }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

private:
    std::unordered_set<T, Hasher> _members;
    std::vector<T> _items;
};

} // namespace AssetSystem
