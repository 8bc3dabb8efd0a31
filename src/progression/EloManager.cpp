/*
 * Turns the outcome of a match into rating changes. One pass gives each player a trophy delta from
 * the averages of both teams, and a separate pass gives a hidden-rating delta from the players'
 * individual ratings. Both write only the delta fields of the players that the teams point to and
 * leave the ratings as they were. The trophy pass needs each team in order, because a player's
 * position picks the multiplier.
 */
#include "progression/EloManager.h"

#include "base/Fields.h"
#include "engine/math/Math.h"

DESCRIBE(EloManager, FIELDS(_winningTeamMultipliers, _losingTeamMultipliers))

namespace {

using MatchResult = EloCalculator::MatchResult;

// With four multipliers, a fifth player at position 4 gets the one at index 3. An empty list
// counts as 1, and testing for it first keeps `size() - 1` from wrapping around.
float MultiplierAt(const std::vector<float>& multipliers, size_t position) {
    return multipliers.empty() ? 1 : multipliers[std::min(position, multipliers.size() - 1)];
}

} // namespace

float EloManager::RegularEloTeam::AverageRating() const {
    float sum = 0;
    for (const RatedPlayer* player : Players)
        sum += player->isBot ? player->trueElo : static_cast<float>(player->trophyCount);
    return sum / static_cast<float>(Players.size());
}

float EloManager::TrueEloTeam::AverageRating() const {
    float sum = 0;
    for (const RatedPlayer* player : Players) sum += player->trueElo;
    return sum / static_cast<float>(Players.size());
}

MatchResult EloManager::InvertResult(MatchResult result) {
    switch (result) {
    case MatchResult::Victory: return MatchResult::Defeat;
    case MatchResult::Defeat: return MatchResult::Victory;
    default: return result;
    }
}

void EloManager::CalculateAndApplyRegularEloDelta(const RatedTeam& victoriusTeam, const RatedTeam& defeatedTeam) const {
    // An empty team has no average: 0 / 0 gives a NaN that would spread into every delta.
    if (victoriusTeam.empty() || defeatedTeam.empty()) return;
    CalculateAndApplyRatingsDelta(RegularEloTeam{victoriusTeam}, RegularEloTeam{defeatedTeam}, MatchResult::Victory);
}

void EloManager::CalculateAndApplyTrueEloDelta(const RatedTeam& victoriusTeam, const RatedTeam& defeatedTeam) const {
    CalculateAndApplyRatingsDelta(TrueEloTeam{victoriusTeam}, TrueEloTeam{defeatedTeam}, MatchResult::Victory);
}

void EloManager::CalculateAndApplyRatingsDelta(const RegularEloTeam& teamA, const RegularEloTeam& teamB,
                                               MatchResult result) const {
    const auto apply = [this](const RegularEloTeam& team, const RegularEloTeam& enemies, MatchResult teamResult,
                              bool isTeamA) {
        for (size_t position = 0; position < team.Players.size(); ++position) {
            RatedPlayer& player = *team.Players[position];
            // K is worked out per player, so teammates who share the same averages can still get
            // different deltas.
            const float k = _regularEloCalculator.GetKFactor(static_cast<float>(player.trophyCount), teamResult,
                                                             player.trueElo, false);
            // With the default multipliers, 7 for the first winner becomes 8.4 and rounds to 9,
            // while -7 for the first loser becomes -4.2 and rounds to -5.
            const float delta =
                _regularEloCalculator.GetRatingDelta(team.AverageRating(), enemies.AverageRating(), teamResult, k);
            // Team A, the winners, rounds up and team B down, toward the larger loss.
            player.trophyDelta = isTeamA ? Math::CeilToInt(delta * MultiplierAt(_winningTeamMultipliers, position))
                                         : Math::FloorToInt(delta * MultiplierAt(_losingTeamMultipliers, position));
        }
    };
    apply(teamA, teamB, result, true);
    apply(teamB, teamA, InvertResult(result), false);
}

void EloManager::CalculateAndApplyRatingsDelta(const TrueEloTeam& teamA, const TrueEloTeam& teamB,
                                               MatchResult /*result*/) const {
    // The copy holds the same pointers, so the deltas written at the end reach the real players.
    // Index i means the same player in all four lists.
    RatedTeam everyone = teamA.Players;
    everyone.insert(everyone.end(), teamB.Players.begin(), teamB.Players.end());
    std::vector<float> ratings;
    std::vector<bool> isBot;
    for (const RatedPlayer* player : everyone) {
        ratings.push_back(player->trueElo);
        isBot.push_back(player->isBot);
    }
    const std::vector<float> changes = _trueEloCalculator.GetRatingDelta(ratings, ratings, isBot);
    for (size_t i = 0; i < everyone.size(); ++i) everyone[i]->trueEloDelta = changes[i];
}
