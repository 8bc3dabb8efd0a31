// League seasons: each player's season record, the operator's end of a season, and the reset that a player accepts.

#include "backend/matches/MatchResults.h"
#include "backend/progression/ChestRoll.h"
#include "backend/server/Operator.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/LeagueData.h"
#include "data/items/ChestDataItem.h"
#include "server/api/Responses.h"
#include "server/api/Routes.h"

namespace Backend {
namespace {

using HandlerResponses::SeasonReset;

// The catalog must hold the league that the rules name, as its info is read at once. Accept gives
// a chest only from a peak of at least this many trophies.
int Threshold() {
    return GameCatalog::Get().FindLeague(GameCatalog::Rules().global.seasonResetStartLeague)->Info().requiredElo;
}

/// Every player has a season that ends; a new one has just begun.
SeasonReset& SeasonOf(const ServerRules& rules, User::PrivateProfile& profile) {
    // A player with no record, or none for the current season, gets one here that ends
    // `seasonDays` from now. The peak only rises: from 1200, a fall to 1100 trophies leaves 1200,
    // so calling this again does no harm.
    auto record = profile.GetSeasonReset();
    if (!record) record = std::make_shared<SeasonReset>();
    if (!record->currentSeason)
        record->currentSeason = SeasonReset::CurrentSeason{Clock::UtcNow().AddDays(rules.seasonDays), 0};
    record->currentSeason->maxElo = std::max(record->currentSeason->maxElo, profile.Trophies());
    profile.SetSeasonReset(record);
    return *record;
}

bool HasEnded(const SeasonReset& season) {
    // A season without an end date never ends. The end itself counts as ended, so a date set to
    // now takes effect at once.
    return season.currentSeason && season.currentSeason->endDate && *season.currentSeason->endDate <= Clock::UtcNow();
}

// Loading a player and playing a match both bring the peak up to date, the operator's command
// moves the end date to now, and only the player's own request starts the next season.
class Seasons final : public Service {
public:
    explicit Seasons(Server& server) : _server(server) {
        server.Data().Define(
            "CREATE TABLE IF NOT EXISTS last_season (player TEXT PRIMARY KEY, trophies INTEGER NOT NULL)");
        server.Serve(MetagameRoutes::OpenSeasonResetChestRoute, Server::Access::LoggedIn, this, &Seasons::Accept);
        server.PlayerLoaded.Add(this,
                                [this](Request&, Player& player) { SeasonOf(_server.Rules(), player.Profile()); });
        server.MatchPlayed.Add(this, [this](Request&, Player& player, const PlayedMatch&) {
            SeasonOf(_server.Rules(), player.Profile());
        });
        Operator::AddCommand(server, "end-season",
                             [this](Request& request, const Operator::Arguments&) { return EndSeason(request); });
    }

private:
    /// The season ends now for everyone, and the standings are kept for the last season's table.
    std::string EndSeason(Request& request) {
        // The table holds one season's standings. Without the delete, the insert would break the
        // primary key for each player already in it.
        request.Data().Run("DELETE FROM last_season");
        request.Data().Run("INSERT INTO last_season SELECT id, trophies FROM players");
        for (Player* player : Operator::PlayersNamed(request, "all")) {
            // SeasonOf fills in a missing current season, so there is one to end for every player.
            SeasonOf(_server.Rules(), player->Profile()).currentSeason->endDate = Clock::UtcNow();
            request.AfterCommit([this, id = player->Id()] { _server.Kick(id); });
        }
        return "The season has ended";
    }

    /// Halves what lies above the threshold, and grants the chest of the season's peak league to whoever reached it.
    Json Accept(Request& request) {
        User::PrivateProfile& profile = request.CallerInSync().Profile();
        SeasonReset& season = SeasonOf(_server.Rules(), profile);
        // SeasonOf has already raised the peak to the present trophies. Once accepted, the new
        // season's later end date makes a repeated request fail here.
        Demand(HasEnded(season), "The season has not ended", Refusal::Forbidden);

        // Read before the trophies are cut, because the last season's record keeps the figures
        // from before the reset.
        const int trophies = profile.Trophies(), peak = season.currentSeason->maxElo;
        const Ref<LeagueData> peakLeague = GameCatalog::Get().LeagueForTrophies(peak);
        const int kept = GameCatalog::Get().TrophiesAfterSeasonReset(trophies);
        profile.SetTrophies(kept);

        HandlerResponses::OpenSeasonChestResponse answer{{"200"}};
        // The peak decides, not the trophies at the end: with a threshold of 1000, a player who
        // reached 1200 and fell to 900 still gets the chest. Below it, the answer carries no
        // reward.
        if (peak >= Threshold() && peakLeague) {
            const Ref<ChestData> chest = GameCatalog::Get().Chests().At(peakLeague->Info().seasonResetChest);
            ChestDataItem item(chest, peakLeague->Info().league);
            answer.reward = std::make_shared<Reward>(RollChest(item, profile, _server.Rules()));
            profile.ApplyRewards(answer.reward->Rewards());
        }
        // In a first season the best so far counts as 0, so the peak becomes the best.
        const int best = std::max(peak, season.bestSeason ? season.bestSeason->maxElo : 0);
        // The new peak starts from the trophies kept, so the old peak cannot earn a second chest.
        auto next = std::make_shared<SeasonReset>(
            SeasonReset{SeasonReset::LastSeason{trophies, peakLeague ? peakLeague->Info().league : 0, false, peak},
                        SeasonReset::CurrentSeason{Clock::UtcNow().AddDays(_server.Rules().seasonDays), kept},
                        SeasonReset::BestSeason{best}});
        profile.SetSeasonReset(next);
        answer.seasonReset = next;
        return ToJson(answer);
    }

    Server& _server;
};

BACKEND_SERVICE(Seasons);

} // namespace
} // namespace Backend
