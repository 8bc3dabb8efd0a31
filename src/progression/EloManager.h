#pragma once
#include "engine/scene/Component.h"
#include "match/RatedPlayer.h"
#include "progression/EloCalculator.h"

/// Works out the rating changes at the end of a match that was not a tie. It is a component of the application object.
class EloManager final : public Engine::Component {
    ENGINE_COMPONENT(EloManager)

public:
    /// Best first, bots included.
    using RatedTeam = std::vector<RatedPlayer*>;

    /// A team rated by trophies, except its bots, which count with their hidden rating.
    struct RegularEloTeam {
        RatedTeam Players;
        float AverageRating() const;
    };
    /// A team rated by everyone's hidden rating.
    struct TrueEloTeam {
        RatedTeam Players;
        float AverageRating() const;
    };

    /// Sets everyone's `trophyDelta`; nobody's when a team is empty.
    void CalculateAndApplyRegularEloDelta(const RatedTeam& victoriusTeam, const RatedTeam& defeatedTeam) const;
    /// Sets everyone's `trueEloDelta`, which depends on the ratings alone and not on who won.
    void CalculateAndApplyTrueEloDelta(const RatedTeam& victoriusTeam, const RatedTeam& defeatedTeam) const;

    /// `result` is team A's; team B gets the inverse.
    void CalculateAndApplyRatingsDelta(const RegularEloTeam& teamA, const RegularEloTeam& teamB,
                                       EloCalculator::MatchResult result) const;
    /// The result takes no part: the hidden rating does not follow who won.
    void CalculateAndApplyRatingsDelta(const TrueEloTeam& teamA, const TrueEloTeam& teamB,
                                       EloCalculator::MatchResult result) const;
    static EloCalculator::MatchResult InvertResult(EloCalculator::MatchResult result);

private:
    /// By position in the team. The last serves any position beyond them.
    std::vector<float> _winningTeamMultipliers{1.2f, 1.1f, 1, 0.9f};
    std::vector<float> _losingTeamMultipliers{0.6f, 0.75f, 0.9f, 1};
    EloCalculator _regularEloCalculator{EloCalculator::Mode::RegularElo};
    EloCalculator _trueEloCalculator{EloCalculator::Mode::TrueElo};
};
