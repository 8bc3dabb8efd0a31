#pragma once
#include "base/DateTime.h"
#include "base/OrderedMap.h"
#include "core/GameMode.h"
#include "core/Team.h"
#include "core/UniqueId.h"
#include "engine/system/ChildProcess.h"

namespace Backend {

/// One match server, and the match that the matchmaker has put on it. Times count seconds of running, which the
/// operator's clock does not move.
struct Room {
    static constexpr int TeamSize = 4;

    struct Seat {
        Team team;
        /// The match server has asked for this player.
        bool arrived = false;
    };

    std::unique_ptr<Engine::ChildProcess> process;
    int port = 0;
    /// Its match server takes nobody for this much longer.
    int restingSeconds = 0;
    /// Where players reach it, when its match server has named another place than where it listens.
    std::string advertisedHost;
    int advertisedPort = 0;

    GameType type{};
    GameMode mode{};
    UniqueId map;
    OrderedMap<UniqueId, Seat> seats;
    /// Since it was opened.
    int age = 0;
    /// Its match server has loaded the map, and cannot be given another until it reports or is started afresh.
    bool loaded = false;

    /// For players: the back end's own host, or the advertised place.
    std::string Host(const std::string& publicHost) const { return advertisedPort ? advertisedHost : publicHost; }
    int PublicPort() const { return advertisedPort ? advertisedPort : port; }
    bool IsFree() const { return seats.empty() && !loaded; }
    int SeatsTaken(Team team) const { return static_cast<int>(std::ranges::count(seats.Values(), team, &Seat::team)); }
    Team SmallerTeam() const { return SeatsTaken(Team::B) < SeatsTaken(Team::A) ? Team::B : Team::A; }
};

} // namespace Backend
