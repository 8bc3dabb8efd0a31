#pragma once
#include "base/DateTime.h"
#include "base/OrderedMap.h"
#include "core/GameMode.h"
#include "core/Team.h"
#include "core/UniqueId.h"
#include "engine/system/ChildProcess.h"

#include <algorithm>

namespace Backend {

/// One match server, and the match that the matchmaker has put on it. Times count seconds of running, which the
/// operator's clock does not move.
struct Room {
    static constexpr int TeamSize = 4;

    struct Seat {
        Team team;
        /// What the player shows the match server, which shows it here: the seat's proof, given to the player alone.
        std::string ticket;
        /// The match server has asked for this player.
        bool arrived = false;
    };

    /// Null for a match server that was started elsewhere and has joined with the operator's credential.
    std::unique_ptr<Engine::ChildProcess> process;
    int port = 0;
    /// The name under which its match server is trusted at the match servers' door.
    std::string server;
    /// Its match server takes nobody for this much longer.
    int restingSeconds = 0;
    /// Where players reach it, when its match server has named another place than where it listens.
    std::string advertisedHost;
    int advertisedPort = 0;

    GameType type{};
    GameMode mode{};
    UniqueId map;
    OrderedMap<UniqueId, Seat> seats;
    /// Those whom its match server has let in since the room was opened, who alone may be in its report: a seat is
    /// given up when its player looks for another match, but the match that they left still pays them.
    std::vector<UniqueId> admitted;
    /// Since it was opened.
    int age = 0;
    /// Its match server has loaded the map, and cannot be given another until it reports or is started afresh.
    bool loaded = false;
    /// Its match server, started elsewhere, has lost its connection: nobody is seated here until it says again where
    /// players reach it.
    bool away = false;

    /// For players: the back end's own host, or the advertised place.
    std::string Host(const std::string& publicHost) const { return advertisedPort ? advertisedHost : publicHost; }
    int PublicPort() const { return advertisedPort ? advertisedPort : port; }
    bool IsFree() const { return seats.empty() && !loaded; }
    int SeatsTaken(Team team) const { return static_cast<int>(std::ranges::count(seats.Values(), team, &Seat::team)); }
    Team SmallerTeam() const { return SeatsTaken(Team::B) < SeatsTaken(Team::A) ? Team::B : Team::A; }
};

} // namespace Backend
