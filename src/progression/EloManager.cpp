#include "progression/EloManager.h"

#include "base/Fields.h"
#include "engine/math/Math.h"

DESCRIBE(EloManager, FIELDS(_winningTeamMultipliers, _losingTeamMultipliers))

namespace {

using MatchResult = EloCalculator::MatchResult;

/// A bot counts with its hidden rating, a player with trophies.
float AverageRating(const EloManager::RatedTeam& team) {
    float sum = 0;
    for (const RatedPlayer* player : team)
        sum += player->isBot ? player->trueElo : static_cast<float>(player->trophyCount);
    return sum / static_cast<float>(team.size());
}

float MultiplierAt(const std::vector<float>& multipliers, size_t position) {
    return multipliers.empty() ? 1 : multipliers[std::min(position, multipliers.size() - 1)];
}

} // namespace

void EloManager::CalculateAndApplyRegularEloDelta(const RatedTeam& victoriusTeam, const RatedTeam& defeatedTeam) const {
    if (victoriusTeam.empty() || defeatedTeam.empty()) return;
    ApplyTrophies(victoriusTeam, defeatedTeam, MatchResult::Victory);
    ApplyTrophies(defeatedTeam, victoriusTeam, MatchResult::Defeat);
}

void EloManager::ApplyTrophies(const RatedTeam& team, const RatedTeam& enemies, MatchResult result) const {
    for (size_t position = 0; position < team.size(); ++position) {
        RatedPlayer& player = *team[position];
        const float k =
            _regularEloCalculator.GetKFactor(static_cast<float>(player.trophyCount), result, player.trueElo, false);
        const float delta =
            _regularEloCalculator.GetRatingDelta(AverageRating(team), AverageRating(enemies), result, k);
        player.trophyDelta = result == MatchResult::Victory
                                 ? Math::CeilToInt(delta * MultiplierAt(_winningTeamMultipliers, position))
                                 : Math::FloorToInt(delta * MultiplierAt(_losingTeamMultipliers, position));
    }
}

void EloManager::CalculateAndApplyTrueEloDelta(const RatedTeam& victoriusTeam, const RatedTeam& defeatedTeam) const {
    RatedTeam everyone = victoriusTeam;
    everyone.insert(everyone.end(), defeatedTeam.begin(), defeatedTeam.end());
    std::vector<float> ratings;
    std::vector<bool> isBot;
    for (const RatedPlayer* player : everyone) {
        ratings.push_back(player->trueElo);
        isBot.push_back(player->isBot);
    }
    const std::vector<float> changes = _trueEloCalculator.GetRatingDelta(ratings, ratings, isBot);
    for (size_t i = 0; i < everyone.size(); ++i) everyone[i]->trueEloDelta = changes[i];
}
