#pragma once
#include "core/UniqueId.h"

/// Anything that is known by a `UniqueId`: item data, leagues, maps, prizes, store buyables and orders.
class IUniquelyIdentified {
public:
    virtual UniqueId GetUniqueId() const = 0;

protected:
    ~IUniquelyIdentified() = default;
};
