/*
 * Computes rating changes in two ways: for one player against one enemy rating, and for a whole
 * match at once. Both compare a score with the one that the ratings predicted and multiply the
 * difference by a K factor. The match version first turns raw ratings into scores from 0 to 1, and
 * at the end corrects the changes so that they cancel out.
 */
#include "progression/EloCalculator.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

float Sum(const std::vector<float>& values) {
    // The start value's type is the type of the sum: a plain 0 would cut each step to an integer.
    return std::accumulate(values.begin(), values.end(), 0.0f);
}

/// Spreads the ratings from 0 for the lowest to 1 for the highest; all get 0.5 when they are equal.
std::vector<float> ActualScores(std::vector<float> ratings) {
    // Ratings of 2, 4 and 6 end as 0, 0.5 and 1. The list must not be empty, which the caller sees
    // to.
    if (const float total = Sum(ratings); total > 0)
        for (float& rating : ratings) rating /= total;
    // These are copies, so the loop can overwrite the list they came from.
    const auto [lowest, highest] = std::ranges::minmax(ratings);
    for (float& rating : ratings) rating = lowest == highest ? 0.5f : (rating - lowest) / (highest - lowest);
    return ratings;
}

/// Moves each change against the common drift, in proportion to its size.
void MakeZeroSum(std::vector<float>& changes) {
    const float drift = Sum(changes);
    float spread = 0;
    for (const float change : changes) spread += std::abs(change);
    // All changes are 0 then, and the division below would be 0 by 0.
    if (spread == 0) return;
    for (float& change : changes) change -= drift * (std::abs(change) / spread);
}

} // namespace

float EloCalculator::CalculateQ(float rating) {
    return std::pow(10.0f, rating / 400);
}

// Ratings of 1200 and 800 give 1000 / (1000 + 100), about 0.91. The fallback is the same fraction
// divided through by the player's own Q.
float EloCalculator::GetExpectedScore(float playerRating, float enemyRating) {
    const float own = CalculateQ(playerRating);
    const float both = own + CalculateQ(enemyRating);
    // Q overflows from about 15,400 on; only the difference of the ratings matters.
    return std::isfinite(both) ? own / both : 1 / (1 + CalculateQ(enemyRating - playerRating));
}

float EloCalculator::GetRealScore(MatchResult result) {
    return result == MatchResult::Victory ? 1.0f : result == MatchResult::Defeat ? 0.0f : 0.5f;
}

float EloCalculator::GetKFactor(float playerRating, MatchResult result, float secondaryRating, bool isBot) const {
    if (_mode == Mode::TrueElo) return isBot ? _kFactorBotTrueElo : _kFactorTrueElo;
    if (result != MatchResult::Defeat || !(secondaryRating > 0)) return _kFactor;
    // Against a hidden rating of 1000, a loser with 1200 trophies gets 72 and one with 800 gets
    // 48.
    return (1 - (secondaryRating - playerRating) / secondaryRating) * _kFactor;
}

float EloCalculator::GetRatingDelta(float playerRating, float enemyRating, MatchResult result, float kFactor) const {
    const float delta = (GetRealScore(result) - GetExpectedScore(playerRating, enemyRating)) * kFactor;
    if (_mode == Mode::TrueElo || result == MatchResult::Draw) return delta;
    // Beating someone 400 points higher at a factor of 60 would give 54.5, and is cut to 47. A
    // draw has no such limits.
    return result == MatchResult::Victory ? std::clamp(delta, _minTrophyDelta, _maxTrophyDelta)
                                          : std::clamp(delta, -_maxTrophyDelta, -_minTrophyDelta);
}

std::vector<float> EloCalculator::GetRatingDelta(const std::vector<float>& previousElo, std::vector<float> ratings,
                                                 const std::vector<bool>& isBot) const {
    if (ratings.empty()) return {};
    // The average includes the player being rated. Both other lists need an entry for each rating,
    // or at() throws.
    const float average = Sum(previousElo) / static_cast<float>(previousElo.size());
    std::vector<float> changes = ActualScores(std::move(ratings));
    for (size_t i = 0; i < changes.size(); ++i) {
        const float expected = GetExpectedScore(0, average - previousElo.at(i));
        changes[i] = (isBot.at(i) ? _kFactorBotTrueElo : _kFactorTrueElo) * (changes[i] - expected);
    }
    // Bots' smaller factor makes the sum drift. A player who beats an equally rated bot has +10
    // against -1, which becomes about +1.8 and -1.8.
    MakeZeroSum(changes);
    return changes;
}
