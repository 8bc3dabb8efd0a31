#pragma once
#include <vector>

/// The rating formulas, in single precision: for trophies, or for the hidden rating that matchmaking uses.
class EloCalculator {
public:
    enum class Mode { RegularElo, TrueElo };
    enum class MatchResult { Victory, Defeat, Draw };

    explicit EloCalculator(Mode mode) : _mode(mode) {}

    static float CalculateQ(float rating);
    static float GetExpectedScore(float playerRating, float enemyRating);
    static float GetRealScore(MatchResult result);

    /// A loser whose trophies stand above the hidden rating (`secondaryRating`) loses more, and one below it less.
    float GetKFactor(float playerRating, MatchResult result, float secondaryRating, bool isBot) const;
    /// A victory or defeat moves trophies by 1 to 47.
    float GetRatingDelta(float playerRating, float enemyRating, MatchResult result, float kFactor) const;
    /// For everyone in a match at once: each is rated by `ratings` against the match's average. The changes add up to
    /// 0.
    std::vector<float> GetRatingDelta(const std::vector<float>& previousElo, std::vector<float> ratings,
                                      const std::vector<bool>& isBot) const;

private:
    float _kFactor = 60;
    float _kFactorTrueElo = 20;
    float _kFactorBotTrueElo = 2;
    /// The smallest and largest trophy change of a victory or defeat, before the team position's multiplier.
    float _minTrophyDelta = 1;
    float _maxTrophyDelta = 47;
    Mode _mode;
};
