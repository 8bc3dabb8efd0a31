#pragma once
#include "match/Team.h"

#include <memory>

namespace User {
struct PublicProfile;
}

/// A player's identity and record in one match.
struct NetworkUserProfile {
    std::string nick;
    Team team = Team::A;
    uint16_t matchPlayerId = 0;
    float trueElo = 0;
    std::shared_ptr<User::PublicProfile> publicProfile;
};
