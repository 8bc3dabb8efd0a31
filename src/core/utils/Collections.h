#pragma once
#include "base/OrderedMap.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <ranges>
#include <vector>

/// Operations on lists and dictionaries that the standard library lacks.
namespace Utils {

template <class List> bool IsArrayEquals(const List* a, const List* b) {
    return a && b ? std::ranges::equal(*a, *b) : a == b;
}

template <class List> bool None(const List& list) {
    return std::ranges::empty(list);
}
template <class List, class Predicate> bool None(const List& list, Predicate predicate) {
    return std::ranges::none_of(list, predicate);
}

/// Without the empty references.
template <class T> std::vector<T> Compact(std::vector<T> list) {
    std::erase_if(list, std::logical_not());
    return list;
}
template <class Key, class Value> OrderedMap<Key, Value> Compact(const OrderedMap<Key, Value>& dictionary) {
    OrderedMap<Key, Value> present;
    for (const auto& [key, value] : dictionary) {
        if constexpr (requires { key == nullptr, !key; })
            if (!key) continue;
        if (value) present.Add(key, value);
    }
    return present;
}

/// A list of each element's own copy.
template <class T> std::vector<std::shared_ptr<T>> Clone(const std::vector<std::shared_ptr<T>>& list) {
    std::vector<std::shared_ptr<T>> copies;
    for (const auto& element : list) copies.push_back(std::make_shared<T>(Require(element)));
    return copies;
}

template <class T, class... Lists> std::vector<T> ConcatLists(std::vector<T> first, const Lists&... others) {
    (first.insert(first.end(), others.begin(), others.end()), ...);
    return first;
}

/// `first`, then every element of `second` that `first` lacks.
template <class T> std::vector<T> Union(const std::vector<T>& first, const std::vector<T>& second) {
    std::vector<T> result = first;
    for (const T& element : second)
        if (std::ranges::find(first, element) == first.end()) result.push_back(element);
    return result;
}

/// A lazy view of `selector` over pairs taken in step, as long as the shorter list. The lists must outlive it.
template <class First, class Second, class Selector> auto Zip(const First& first, const Second& second,
                                                              Selector selector) {
    return std::views::iota(size_t{0}, std::min(first.size(), second.size())) |
           std::views::transform([&first, &second, selector](size_t i) { return selector(first[i], second[i]); });
}

/// A later key overwrites an earlier one.
template <class Key, class Value, class... Others>
OrderedMap<Key, Value> Merge(OrderedMap<Key, Value> dictionary, const Others&... others) {
    const auto merge = [&](const auto& other) {
        for (const auto& [key, value] : other) dictionary.Set(key, value);
    };
    (merge(others), ...);
    return dictionary;
}

/// The fallback also for an entry that holds an empty reference.
template <class Key, class Value>
Value Fetch(const OrderedMap<Key, Value>& dictionary, const std::type_identity_t<Key>& key,
            std::type_identity_t<Value> fallback = {}) {
    const Value* value = dictionary.Find(key);
    if constexpr (requires { *value == nullptr, !*value; })
        if (value && !*value) return fallback;
    return value ? *value : fallback;
}

template <class T> void AddOrMoveToEnd(std::vector<T>& list, std::type_identity_t<T> element) {
    if (const auto old = std::ranges::find(list, element); old != list.end()) list.erase(old);
    list.push_back(std::move(element));
}

} // namespace Utils
