#include "backend/matches/MatchResults.h"

#include "backend/server/Server.h"
#include "data/rewards/ProfileChange.h"
#include "server/api/Routes.h"

#include <algorithm>
#include <cmath>

namespace Backend {
namespace {

constexpr size_t MaxMatchIdLength = 80;
/// Far above what a match can give; it keeps a forged report from overflowing a total.
constexpr int MaxFigure = 100'000;

bool IsPlausible(const MatchReport::Player& line) {
    const auto counts = [](int figure) { return figure >= 0 && figure <= MaxFigure; };
    return counts(line.scoreDelta) && counts(line.kills) && counts(line.deaths) && line.eloDelta >= -MaxFigure &&
           line.eloDelta <= MaxFigure && std::fabs(line.trueEloDelta) <= MaxFigure &&
           std::ranges::all_of(line.usedConsumables, counts, &MatchReport::UsedConsumable::quantity);
}

void PayVictory(User::PrivateProfile& profile, const PlayedMatch& match) {
    profile.ApplyVictorySoftReward(profile.GetVictorySoftReward() * (match.line.hasVip ? 2 : 1));
    if (match.online) profile.GetChestInventory().AddNextChestFromCycle();
    ++profile.BattleStats().wins;
}

/// Notes the match as paid to the player; false when it was already.
bool FirstReport(Request& request, const Player& player, const PlayedMatch& match) {
    return !request.Data()
                .Run("INSERT OR IGNORE INTO paid_matches VALUES (?, ?) RETURNING id", match.id, player.Id())
                .empty();
}

/// A match on the player's own device, which nobody else saw, so nothing in its report can be believed. It counts as a
/// match played, which opens modes, maps and lessons, and a win earns the victory's coins as the device pays them,
/// within the day's limit of victory rewards, and only if the server's clock leaves time for the match since the last
/// one. No rating, score, other statistic, quest, clan kill or chest moves: those come from match servers' reports
/// only.
Json ReportOwnMatch(Request& request) {
    Player& player = request.Caller();
    User::PrivateProfile& profile = player.Profile();
    User::DeviceMatches& counted = profile.MatchesOnDevice();
    const DateTime now = Clock::UtcNow();
    for (const PlayedMatch& match : ReadMatchReport(request, false)) {
        Demand(match.line.playerPublicId == player.Id(), "A player reports only their own line", Refusal::Forbidden);
        // Past the limits nothing is noted, so that a flood of reports leaves nothing behind.
        if (!counted.Allows(now) || !FirstReport(request, player, match)) continue;
        counted.Count();
        profile.BattleStats().SetMatches(profile.BattleStats().Matches() + 1);
        if (match.line.winner && !match.tie)
            profile.ApplyVictorySoftReward(profile.GetVictorySoftReward() * (profile.HasVip() ? 2 : 1));
    }
    return Request::Done();
}

class MatchResults final : public Service {
public:
    explicit MatchResults(Server& server) {
        server.Data().Define(
            "CREATE TABLE IF NOT EXISTS paid_matches (id TEXT, player TEXT, PRIMARY KEY (id, player)) WITHOUT ROWID");
        server.Serve(MetagameRoutes::SendMatchEnded, Server::Access::LoggedIn, ReportOwnMatch);
    }
};

BACKEND_SERVICE(MatchResults);

} // namespace

std::vector<PlayedMatch> ReadMatchReport(const Request& request, bool online) {
    const PlayedMatch common{request.Argument<std::string>("matchId"), request.Argument<GameMode>("gameMode"), online,
                             request.Argument<bool>("tie")};
    Demand(!common.id.empty() && common.id.size() <= MaxMatchIdLength, "That is not a match's id");
    std::vector<PlayedMatch> lines;
    for (const auto& line : request.Argument<std::vector<MatchReport::Player>>("players")) {
        Demand(IsPlausible(line), "A figure of the report is out of range");
        lines.emplace_back(common).line = line;
    }
    return lines;
}

void ApplyMatchResult(Server& server, Request& request, Player& player, const PlayedMatch& match) {
    if (!FirstReport(request, player, match)) return;

    User::PrivateProfile& profile = player.Profile();
    const MatchReport::Player& line = match.line;
    profile.SetTrueElo(profile.TrueElo() + line.trueEloDelta);
    profile.ApplyReward(EloReward(line.eloDelta));
    profile.ApplyReward(ScoreReward(line.scoreDelta));
    profile.GetChestInventory().AddDailyChestUnlockPoints(line.kills);

    User::BattleStatsProfile& stats = profile.BattleStats();
    stats.kills += line.kills;
    stats.deaths += line.deaths;
    stats.SetMatches(stats.Matches() + 1);
    if (line.winner && !match.tie)
        PayVictory(profile, match);
    else if (!match.tie)
        ++stats.losses;
    server.MatchPlayed.Raise(request, player, match);
}

} // namespace Backend
