#pragma once
#include "core/UniqueId.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string_view>
#include <utility>

namespace Backend {

/// The listener through which a peer came, which decides the routes that it can reach.
enum class Door { Players, MatchServers, Operator };

/// How many requests a connection may send: a burst of `Burst`, and `PerSecond` a second after it. A game client sends
/// a few a second, and a few dozen at a login.
class RequestBudget {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr double Burst = 200, PerSecond = 40;

    /// False when the budget is spent. A refused request costs as well, down to a debt of `Burst`, so that a client
    /// that keeps sending past its budget stays refused until it slows down, for a few seconds at most.
    bool Take(Clock::time_point now) {
        const std::chrono::duration<double> passed = now - std::exchange(_at, now);
        _left = std::min(Burst, _left + passed.count() * PerSecond);
        const bool allowed = _left >= 1;
        _left = std::max(-Burst, _left - 1);
        return allowed;
    }

private:
    double _left = Burst;
    Clock::time_point _at = Clock::now();
};

/// The other end of a connection.
class Peer {
public:
    explicit Peer(Door door) : door(door) {}
    virtual ~Peer() = default;

    virtual void Send(std::string_view payload) = 0;
    /// After what has been sent.
    virtual void Close() = 0;
    /// Keeps back what is sent to this peer from now on, in its order, until the function returned is called (from
    /// any thread; only its first call counts). A peer that sends at once has nothing to keep back.
    virtual std::function<void()> Hold() {
        return [] {};
    }

    const Door door;
    /// Empty until it has logged in.
    UniqueId player;
    /// Set as the server closes the connection: what the peer sent before the close took effect is not served.
    bool closed = false;
    /// The name of the match server that has shown its credential on this connection.
    std::string matchServer;
    /// Spent by a player's requests only, on the connection's own thread, before they reach the server: match servers
    /// and the operator are the back end's own.
    RequestBudget requests;
};

} // namespace Backend
