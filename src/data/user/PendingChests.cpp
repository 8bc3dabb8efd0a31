/*
 * Keeps shared entries in a list where each pointer stands at most once, and reports changes
 * through events. `Add` and `Remove` change the list before they raise their event, while
 * `RemoveWhere` raises first and erases afterwards.
 */
#include "data/user/PendingChests.h"

#include "base/Format.h"
#include "base/Text.h"

#include <algorithm>

bool PendingChests::Add(const Entry& pending) {
    if (Contains(pending)) return false;
    _entries.push_back(pending);
    Added.Raise(pending);
    return true;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): by value, since it may be one that the call replaces or removes
bool PendingChests::Remove(Entry pending) {
    if (std::erase(_entries, pending) == 0) return false;
    Removed.Raise(pending);
    return true;
}

int PendingChests::RemoveWhere(const std::function<bool(const PendingChest&)>& predicate) {
    int removed = 0;
    // Walks a copy, so handlers may change the list meanwhile; the `Contains` test passes over an
    // entry that a handler has already removed.
    for (const Entry& entry : Entries()) {
        if (!Contains(entry) || !predicate(*entry)) continue;
        Removed.Raise(entry);
        std::erase(_entries, entry);
        ++removed;
    }
    return removed;
}

void PendingChests::Clear() {
    RemoveWhere([](const PendingChest&) { return true; });
}

bool PendingChests::Contains(const Entry& pending) const {
    return std::ranges::find(_entries, pending) != _entries.end();
}

std::string PendingChests::ToString() const {
    std::vector<std::string> ids;
    ids.reserve(_entries.size());
    for (const Entry& entry : _entries) ids.push_back(entry->ItemId().ToString());
    return Format("{0} [{1}]", "PendingChests", Text::Join(ids, ","));
}
