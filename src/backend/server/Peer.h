#pragma once
#include "core/UniqueId.h"

#include <string_view>

namespace Backend {

/// The listener through which a peer came, which decides the routes that it can reach.
enum class Door { Players, MatchServers, Operator };

/// The other end of a connection.
class Peer {
public:
    explicit Peer(Door door) : door(door) {}
    virtual ~Peer() = default;

    virtual void Send(std::string_view payload) = 0;
    /// After what has been sent.
    virtual void Close() = 0;

    const Door door;
    /// Empty until it has logged in.
    UniqueId player;
};

} // namespace Backend
