// The top players and clans, worldwide and in the player's region, and the standings of the last season.

#include "backend/clans/ClanStore.h"
#include "backend/server/Server.h"
#include "server/api/ClanRecords.h"
#include "server/api/Responses.h"
#include "server/api/Routes.h"

namespace Backend {
namespace {

using HandlerResponses::TopClansResponse;
using HandlerResponses::TopPlayersResponse;

constexpr int MaxPageSize = 100;

int PageSize(Request& request) {
    const int size = request.Argument<int>("pageSize");
    Demand(size >= 1 && size <= MaxPageSize, "A page holds 1 to 100 entries");
    return size;
}

std::shared_ptr<Clan::Icon> BadgeOf(const std::optional<ClanRecord>& clan) {
    return clan && clan->metadata.badge ? clan->metadata.badge : std::make_shared<Clan::Icon>();
}

/// The clan's name and badge come from its own record, which a rename or a new badge changes at once.
TopPlayersResponse::Player EntryOf(Request& request, const User::PrivateProfile& profile, int position, int trophies) {
    const std::optional<ClanRecord> clan =
        profile.ClanId().IsEmpty() ? std::nullopt : ClanStore::Load(request, profile.ClanId());
    return {profile.Nickname(),
            profile.PublicId(),
            position,
            trophies,
            profile.League(),
            profile.Rank(),
            0,
            BadgeOf(clan),
            clan ? clan->name : std::string()};
}

/// `rows` are (player, trophies) from the best down; the caller's own row comes from `ownPosition`.
Json PlayersAnswer(Request& request, const std::vector<Database::Row>& rows, const char* ownPosition,
                   const std::string& region, int ownTrophies) {
    TopPlayersResponse answer{{"200"}};
    // A page only reads its players: saving each of them again was most of what it cost.
    for (const Database::Row& row : rows) {
        const Player* player = request.PeekPlayer(FromJson<UniqueId>(row[0]));
        Demand(player != nullptr, "There is no such player", Refusal::NotFound);
        answer.ranking.push_back(EntryOf(request, player->Profile(), static_cast<int>(answer.ranking.size()) + 1,
                                         static_cast<int>(row[1].AsInt64())));
    }
    const User::PrivateProfile& own = request.Caller().Profile();
    const Json ahead = request.Data().Scalar(ownPosition, ownTrophies, region);
    answer.player = EntryOf(request, own, static_cast<int>(ahead.AsInt64()) + 1, ownTrophies);
    return ToJson(answer);
}

Json TopPlayers(Request& request, bool local) {
    const int size = PageSize(request);
    const Player& caller = request.Caller();
    const std::vector<Database::Row> rows =
        local ? request.Data().Run(
                    "SELECT id, trophies FROM players WHERE region = ? ORDER BY trophies DESC, rowid LIMIT ?",
                    caller.region, size)
              : request.Data().Run("SELECT id, trophies FROM players ORDER BY trophies DESC, rowid LIMIT ?", size);
    return PlayersAnswer(request, rows,
                         local ? "SELECT COUNT(*) FROM players WHERE trophies > ?1 AND region = ?2"
                               : "SELECT COUNT(*) FROM players WHERE trophies > ?1 AND ?2 = ?2",
                         caller.region, caller.Profile().Trophies());
}

Json LastSeason(Request& request) {
    const int size = PageSize(request);
    const Json own = request.Data().Scalar("SELECT trophies FROM last_season WHERE player = ?", request.Caller().Id());
    const std::vector<Database::Row> rows =
        request.Data().Run("SELECT player, last_season.trophies FROM last_season JOIN players ON players.id = player"
                           " ORDER BY last_season.trophies DESC, players.rowid LIMIT ?",
                           size);
    return PlayersAnswer(request, rows, "SELECT COUNT(*) FROM last_season WHERE trophies > ?1 AND ?2 = ?2", "",
                         own.IsNull() ? 0 : static_cast<int>(own.AsInt64()));
}

// The clans that a ranking holds, with the sum of their members' trophies: all, or those with a member in the region
// (?1, empty for all). A player outside any clan is stored with the empty id, and has no row in `clans`.
#define RANKED_CLANS                                                                                                   \
    "WITH ranked AS (SELECT players.clan AS id, SUM(players.trophies) AS total, COUNT(*) AS members FROM players"      \
    " JOIN clans ON clans.id = players.clan"                                                                           \
    " WHERE ?1 = '' OR players.clan IN (SELECT clan FROM players WHERE region = ?1) GROUP BY players.clan) "

constexpr const char* TopClansPage =
    RANKED_CLANS "SELECT id, total, members FROM ranked ORDER BY total DESC, id LIMIT ?2";
/// One clan's row, and how many clans rank above it.
constexpr const char* ClanPlace =
    RANKED_CLANS "SELECT id, total, members, (SELECT COUNT(*) FROM ranked AS ahead WHERE ahead.total > ranked.total"
                 " OR (ahead.total = ranked.total AND ahead.id < ranked.id)) FROM ranked WHERE id = ?2";
#undef RANKED_CLANS

/// A clan counts the trophies of all its members. The database ranks them, and only the page's records are read.
Json TopClans(Request& request, bool local) {
    const int size = PageSize(request);
    const Player& caller = request.Caller();
    const std::string region = local ? caller.region : std::string();
    const auto entry = [&](const Database::Row& row, int position) -> std::optional<TopClansResponse::Clan> {
        const UniqueId id = FromJson<UniqueId>(row[0]);
        // The clan's own record names it; a member's profile may not carry the name.
        const std::optional<ClanRecord> record = ClanStore::Load(request, id);
        if (!record) return std::nullopt;
        return TopClansResponse::Clan{record->name,
                                      BadgeOf(record),
                                      id,
                                      position,
                                      static_cast<int>(row[1].AsInt64()),
                                      static_cast<int>(row[2].AsInt64()),
                                      0};
    };
    TopClansResponse answer{{"200"}};
    for (const Database::Row& row : request.Data().Run(TopClansPage, region, size))
        if (auto clan = entry(row, static_cast<int>(answer.ranking.size()) + 1)) answer.ranking.push_back(*clan);

    const UniqueId own = caller.Profile().ClanId();
    if (const auto listed = std::ranges::find(answer.ranking, own, &TopClansResponse::Clan::clanId);
        listed != answer.ranking.end())
        answer.clan = *listed;
    else if (!own.IsEmpty())
        for (const Database::Row& row : request.Data().Run(ClanPlace, region, own))
            answer.clan = entry(row, static_cast<int>(row[3].AsInt64()) + 1);
    return ToJson(answer);
}

class Rankings final : public Service {
public:
    explicit Rankings(Server& server) {
        // The clans' sums read these alone, not the players' records.
        server.Data().Define("CREATE INDEX IF NOT EXISTS players_by_clan_trophies ON players (clan, trophies);"
                             "CREATE INDEX IF NOT EXISTS players_by_region_clan ON players (region, clan)");
        using Access = Server::Access;
        server.Serve(MetagameRoutes::GetTopGlobalRoute, Access::LoggedIn,
                     [](Request& r) { return TopPlayers(r, false); });
        server.Serve(MetagameRoutes::GetTopLocallRoute, Access::LoggedIn,
                     [](Request& r) { return TopPlayers(r, true); });
        server.Serve(MetagameRoutes::GetTopClansGlobalRoute, Access::LoggedIn,
                     [](Request& r) { return TopClans(r, false); });
        server.Serve(MetagameRoutes::GetTopClansLocalRoute, Access::LoggedIn,
                     [](Request& r) { return TopClans(r, true); });
        server.Serve(MetagameRoutes::GetTopPlayersLastSeasonRoute, Access::LoggedIn, LastSeason);
    }
};

BACKEND_SERVICE(Rankings);

} // namespace
} // namespace Backend
