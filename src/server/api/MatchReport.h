#pragma once
#include "base/Described.h"
#include "core/UniqueId.h"

#include <vector>

/// What the game server is told when a match has ended.
namespace MatchReport {

struct KillFeed {
    DESCRIBED(KillFeed)
    UniqueId ownCharId;
    UniqueId targetCharId;
    UniqueId weaponId;
    bool isHeadshot = false;
};

struct UsedConsumable {
    DESCRIBED(UsedConsumable)
    UniqueId consumableId;
    int quantity = 0;

    void IncreaseQuantity(int count) { quantity += count; }
};

/// One player's line, made from their match profile. A client's own report has no "trueEloDelta" and no "hasVip".
struct Player {
    DESCRIBED(Player)
    UniqueId playerPublicId;
    bool winner = false;
    /// Trophies won or lost.
    int eloDelta = 0;
    float trueEloDelta = 0;
    /// The score of the match.
    int scoreDelta = 0;
    int kills = 0;
    int deaths = 0;
    std::vector<KillFeed> killFeed;
    std::vector<UsedConsumable> usedConsumables;
    bool hasVip = false;
};

struct Bot {
    DESCRIBED(Bot)
    UniqueId botId;
    float trueEloDelta = 0;
};

} // namespace MatchReport
