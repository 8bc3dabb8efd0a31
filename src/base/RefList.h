#pragma once
#include "base/Ref.h"

#include <algorithm>
#include <vector>

/// Things that have been added and not yet destroyed, in the order added: the textures, programs and meshes that
/// may be given back while idle. Destroyed ones drop out as the list grows, and whenever it is walked.
template <class T> class RefList {
public:
    void Add(T& item) {
        if (_items.size() >= _pruneAt) {
            std::erase_if(_items, [](const Ref<T>& listed) { return !listed; });
            _pruneAt = 2 * _items.size() + FirstPrune;
        }
        _items.emplace_back(item);
    }

    /// Calls `keep` on each, and leaves out those for which it returns false.
    template <class Keep> void Filter(Keep keep) {
        std::erase_if(_items, [&](const Ref<T>& listed) { return !listed || !keep(*listed); });
    }

private:
    static constexpr size_t FirstPrune = 64;

    std::vector<Ref<T>> _items;
    size_t _pruneAt = FirstPrune;
};
