#pragma once
#include <cstdint>

/// What the ratings read and write of someone in a match. A player's match profile derives from it.
struct RatedPlayer {
    uint32_t trophyCount = 0;
    float trueElo = 0;
    bool isBot = false;
    int trophyDelta = 0;
    float trueEloDelta = 0;
};
