/*
 * Hands out slots in one table, so that a handle can tell whether its target still lives by
 * comparing generations. TakeSlot gives an object a slot on first request; Untrack raises the
 * slot's generation, which outdates every handle to it, and frees the slot for reuse.
 */
#include "base/Ref.h"

#include <vector>

namespace {

/// Slot 0 is what empty handles point at. It exists before any constructor runs.
constinit uint32_t emptyGeneration = 0;
constinit Tracked* emptyTarget = nullptr;

struct SlotTable {
    std::vector<uint32_t> generations{emptyGeneration};
    std::vector<Tracked*> targets{emptyTarget};
    std::vector<uint32_t> free;
};

/// Never destroyed: tracked statics outlive it otherwise.
SlotTable& Table() {
    static auto* table = new SlotTable;
    return *table;
}

} // namespace

constinit uint32_t* Handle::generations = &emptyGeneration;
constinit Tracked** Handle::targets = &emptyTarget;

Tracked::~Tracked() {
    Untrack();
}

Handle Tracked::TakeSlot() const {
    if (_untracked) return {};
    SlotTable& table = Table();
    if (table.free.empty()) {
        table.free.push_back(static_cast<uint32_t>(table.generations.size()));
        table.generations.push_back(1);
        table.targets.push_back(nullptr);
        // Growing may move the arrays, so the pointers that handles read through are set again.
        Handle::generations = table.generations.data();
        Handle::targets = table.targets.data();
    }
    const uint32_t index = table.free.back();
    table.free.pop_back();
    table.targets[index] = const_cast<Tracked*>(this);
    return _handle = {index, table.generations[index]};
}

void Tracked::Untrack() {
    _untracked = true;
    if (_handle.slot == 0) return;
    SlotTable& table = Table();
    // Handles taken at generation 1 stop matching once this holds 2, even after another object
    // gets the slot.
    table.generations[_handle.slot] = _handle.generation + 1;
    table.targets[_handle.slot] = nullptr;
    table.free.push_back(_handle.slot);
    _handle = {};
}
