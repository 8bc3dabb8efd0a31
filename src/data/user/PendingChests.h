#pragma once
#include "base/Event.h"
#include "core/UniqueId.h"

/// A chest granted outside the slots, which waits to be opened.
class PendingChest {
public:
    explicit PendingChest(UniqueId itemId) : _itemId(itemId) {}
    UniqueId ItemId() const { return _itemId; }

private:
    UniqueId _itemId;
};

/// In the order received. Entries are told apart by identity: two of one kind of chest are two chests.
class PendingChests {
public:
    using PendingChest = ::PendingChest;
    using Entry = std::shared_ptr<PendingChest>;

    Event<Entry> Added, Removed;

    /// False when the entry is there already.
    bool Add(const Entry& pending);
    bool Remove(Entry pending);
    /// Raises `Removed` for each entry while it is still there. Returns how many went.
    int RemoveWhere(const std::function<bool(const PendingChest&)>& predicate);
    void Clear();

    bool Contains(const Entry& pending) const;
    int Count() const { return static_cast<int>(_entries.size()); }
    /// A copy, which handlers cannot disturb.
    std::vector<Entry> Entries() const { return _entries; }
    /// While a screen listens to `Added`, the home screen leaves new chests to it.
    int GetListenerCount() const { return Added.Count(); }
    std::string ToString() const;

private:
    std::vector<Entry> _entries;
};
