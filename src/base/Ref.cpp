#include "base/Ref.h"

#include <vector>

namespace {

/// Slot 0 is what empty handles point at. It exists before any constructor runs.
constinit Handle::Slot emptySlot{nullptr, 0};

struct SlotTable {
    std::vector<Handle::Slot> slots{emptySlot};
    std::vector<uint32_t> free;
};

/// Never destroyed: tracked statics outlive it otherwise.
SlotTable& Table() {
    static auto* table = new SlotTable;
    return *table;
}

} // namespace

constinit Handle::Slot* Handle::slots = &emptySlot;

Tracked::~Tracked() {
    Untrack();
}

Handle Tracked::TakeSlot() const {
    if (_untracked) return {};
    SlotTable& table = Table();
    if (table.free.empty()) {
        table.free.push_back(static_cast<uint32_t>(table.slots.size()));
        table.slots.push_back({nullptr, 1});
        Handle::slots = table.slots.data();
    }
    const uint32_t index = table.free.back();
    table.free.pop_back();
    table.slots[index].target = const_cast<Tracked*>(this);
    return _handle = {index, table.slots[index].generation};
}

void Tracked::Untrack() {
    _untracked = true;
    if (_handle.slot == 0) return;
    Table().slots[_handle.slot] = {nullptr, _handle.generation + 1};
    Table().free.push_back(_handle.slot);
    _handle = {};
}
