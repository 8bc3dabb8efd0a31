#pragma once
#include "base/Event.h"

#include <utility>

namespace User {

class BattleStatsProfile {
public:
    /// The new value and the old one, at every write.
    Event<int, int> MatchesCountChanged, MaxEloChanged;

    /// A tie is neither a win nor a loss.
    int wins = 0, losses = 0;
    int kills = 0, deaths = 0;

    int Matches() const { return _matches; }
    void SetMatches(int matches) { MatchesCountChanged.Raise(matches, std::exchange(_matches, matches)); }
    /// The most trophies ever held.
    int MaxElo() const { return _maxElo; }
    void SetMaxElo(int maxElo) { MaxEloChanged.Raise(maxElo, std::exchange(_maxElo, maxElo)); }

private:
    int _matches = 0;
    int _maxElo = 0;
};

} // namespace User
