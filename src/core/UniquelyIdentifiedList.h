#pragma once
#include "base/Error.h"
#include "core/IUniquelyIdentified.h"

#include <algorithm>
#include <memory>
#include <ranges>
#include <unordered_map>
#include <utility>
#include <vector>

/// An ordered list in which no two items share an id. `T` is a `Ref` or `shared_ptr` to an `IUniquelyIdentified`.
/// A call that fails changes nothing.
template <class T> class UniquelyIdentifiedList {
public:
    /// Shorter lists are scanned; from this length on an index is kept.
    static constexpr int DictionaryCreationThreshold = 10;

    UniquelyIdentifiedList() = default;
    /// Wraps `list`: its other holders see every change made here.
    explicit UniquelyIdentifiedList(std::shared_ptr<std::vector<T>> list) {
        for (const T& item : *list) Add(item);
        _list = std::move(list);
    }
    template <std::ranges::input_range Items> explicit UniquelyIdentifiedList(const Items& items) {
        for (const T& item : items) Add(item);
    }
    UniquelyIdentifiedList(UniquelyIdentifiedList&&) = default;

    int Count() const { return static_cast<int>(_list->size()); }
    auto begin() const { return _list->cbegin(); }
    auto end() const { return _list->cend(); }

    const T& operator[](int position) const { return _list->at(position); }
    const T& operator[](const UniqueId& id) const {
        if (!Contains(id)) throw Error(ErrorKind::KeyNotFound, id.ToString());
        return (*this)[IndexOf(id)];
    }
    T Get(const UniqueId& id, T defaultValue = {}) const { return Contains(id) ? (*this)[id] : defaultValue; }

    /// -1 when absent. Items are the same when their ids are.
    int IndexOf(const UniqueId& id) const {
        if (_indexed) {
            const auto entry = _dict.find(id);
            return entry == _dict.end() ? -1 : entry->second;
        }
        const auto item = std::ranges::find(*_list, id, IdOf);
        return item == _list->end() ? -1 : static_cast<int>(item - _list->begin());
    }
    int IndexOf(const T& item) const { return IndexOf(IdOf(item)); }
    bool Contains(const UniqueId& id) const { return IndexOf(id) >= 0; }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }

    void Add(T item) { Insert(Count(), std::move(item)); }
    void Insert(int position, T item) {
        if (position < 0 || position > Count()) throw Error(ErrorKind::OutOfRange, "No such position in the list");
        RefuseDuplicate(item);
        _list->insert(_list->begin() + position, std::move(item));
        IndexFrom(position);
    }
    void Set(int position, T item) {
        const UniqueId replaced = IdOf((*this)[position]);
        if (IdOf(item) != replaced) RefuseDuplicate(item);
        _dict.erase(replaced);
        (*_list)[position] = std::move(item);
        IndexFrom(position);
    }
    void RemoveAt(int position) {
        _dict.erase(IdOf((*this)[position]));
        _list->erase(_list->begin() + position);
        IndexFrom(position);
    }
    bool Remove(const UniqueId& id) {
        if (!Contains(id)) return false;
        RemoveAt(IndexOf(id));
        return true;
    }
    bool Remove(const T& item) { return Remove(IdOf(item)); }
    void Clear() {
        _list->clear();
        _dict.clear();
    }

private:
    static UniqueId IdOf(const T& item) { return Require(item).GetUniqueId(); }

    void RefuseDuplicate(const T& item) const {
        if (!Contains(item)) return;
        std::string description = "item";
        if constexpr (requires { item->ToString(); }) description = item->ToString();
        throw Error(ErrorKind::Argument, "Duplicated key: " + IdOf(item).ToString() + " > " + description);
    }

    void IndexFrom(int position) {
        if (!_indexed && Count() < DictionaryCreationThreshold) return;
        if (!std::exchange(_indexed, true)) position = 0;
        for (; position < Count(); ++position) _dict[IdOf((*this)[position])] = position;
    }

    std::shared_ptr<std::vector<T>> _list = std::make_shared<std::vector<T>>();
    std::unordered_map<UniqueId, int> _dict;
    bool _indexed = false;
};

/// Lookups by id over any sequence of `Ref`s or `shared_ptr`s.
namespace UniquelyIdentifiedExtensions {

inline auto HasId(const UniqueId& id) {
    return [id](const auto& item) { return Require(item).GetUniqueId() == id; };
}

template <class Items, class T = std::ranges::range_value_t<Items>>
T FirstOrDefault(const Items& items, const UniqueId& id, std::type_identity_t<T> defaultValue = {}) {
    const auto item = std::ranges::find_if(items, HasId(id));
    return item == std::ranges::end(items) ? defaultValue : *item;
}

template <class Items> auto First(const Items& items, const UniqueId& id) {
    if (auto item = FirstOrDefault(items, id)) return item;
    throw Error(ErrorKind::InvalidOperation, "No item has the id " + id.ToString());
}

/// The default also when several items have the id.
template <class Items, class T = std::ranges::range_value_t<Items>>
T SingleOrDefault(const Items& items, const UniqueId& id, std::type_identity_t<T> defaultValue = {}) {
    return std::ranges::count_if(items, HasId(id)) == 1 ? First(items, id) : defaultValue;
}

template <class Items> auto Single(const Items& items, const UniqueId& id) {
    if (auto item = SingleOrDefault(items, id)) return item;
    throw Error(ErrorKind::InvalidOperation, "Not exactly one item has the id " + id.ToString());
}

template <class Items> auto ToUniquelyIdentifiedList(const Items& items) {
    return UniquelyIdentifiedList<std::ranges::range_value_t<Items>>(items);
}

} // namespace UniquelyIdentifiedExtensions
