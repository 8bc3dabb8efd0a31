#pragma once
#include "core/GameMode.h"
#include "server/api/MatchReport.h"

namespace Backend {

class Player;
class Request;
class Server;

/// One player's part in a match that has ended.
struct PlayedMatch {
    std::string id;
    GameMode mode{};
    bool online = false;
    bool tie = false;
    MatchReport::Player line;
};

/// Pays what the client pays itself at a match's end, in the same order. A match that is reported again pays nothing.
void ApplyMatchResult(Server& server, Request& request, Player& player, const PlayedMatch& match);

/// The lines of a "matchended" request.
std::vector<PlayedMatch> ReadMatchReport(const Request& request, bool online);

} // namespace Backend
