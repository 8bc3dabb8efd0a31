#pragma once
#include <algorithm>
#include <vector>

/// The first row whose `key` has the wanted value, or null.
template <class Row, class Key> const Row* FindRow(const std::vector<Row>& rows, Key Row::* key, const Key& wanted) {
    const auto row = std::ranges::find(rows, wanted, key);
    return row == rows.end() ? nullptr : &*row;
}
