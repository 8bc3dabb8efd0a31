#pragma once

/// What the bots of one match are chosen by.
struct MatchBotSettings {
    int matchElo = 0;
    int rank = 0;
};
