#pragma once
#include "backend/server/Server.h"

namespace Backend {

/// Logins, new players, names, tutorial steps and public profiles.
class Accounts final : public Service {
public:
    explicit Accounts(Server& server);

    /// A further token for this player. Only its hash is kept.
    static UniqueId IssueToken(Request& request, const Player& player);
    /// What anyone may know of the player, with the loadouts in full.
    HandlerResponses::UserProfileResponse PublicRecord(Request& request, Player& player);

private:
    Json Authenticate(Request& request);
    Player& CreatePlayer(Request& request);

    Server& _server;
};

} // namespace Backend
