#pragma once
#include "core/UniqueId.h"

/// Anything that is known by a `UniqueId`: item data, leagues, maps, prizes, store buyables and orders.
class IUniquelyIdentified {
public:
    virtual UniqueId GetUniqueId() const = 0;

protected:
    ~IUniquelyIdentified() = default;
};

/// One whose id can also be given to it, as an order takes the id that the game server knows it by.
class IUniquelyIdentifiable : public IUniquelyIdentified {
public:
    virtual void SetUniqueId(UniqueId id) = 0;

protected:
    ~IUniquelyIdentifiable() = default;
};
