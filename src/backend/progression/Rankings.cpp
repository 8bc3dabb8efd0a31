// The top players and clans, worldwide and in the player's region, and the standings of the last season.

#include "backend/clans/ClanStore.h"
#include "backend/server/Server.h"
#include "server/api/Responses.h"
#include "server/api/Routes.h"
#include "social/ClanRecords.h"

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

/// A clan counts the trophies of all its members.
Json TopClans(Request& request, bool local) {
    const int size = PageSize(request);
    const Player& caller = request.Caller();
    const std::vector<Database::Row> rows =
        // A player outside any clan is stored with the empty id.
        request.Data().Run("SELECT clan, SUM(trophies), COUNT(*) FROM players WHERE clan NOT IN ('', ?2)"
                           " AND (?1 = '' OR clan IN (SELECT clan FROM players WHERE region = ?1))"
                           " GROUP BY clan ORDER BY SUM(trophies) DESC, clan",
                           local ? caller.region : std::string(), UniqueId());
    TopClansResponse answer{{"200"}};
    for (const Database::Row& row : rows) {
        // The clan's own record names it; a member's profile may not carry the name.
        const UniqueId id = FromJson<UniqueId>(row[0]);
        const std::optional<ClanRecord> record = ClanStore::Load(request, id);
        if (!record) continue;
        TopClansResponse::Clan clan{record->name,
                                    BadgeOf(record),
                                    id,
                                    static_cast<int>(answer.ranking.size()) + 1,
                                    static_cast<int>(row[1].AsInt64()),
                                    static_cast<int>(row[2].AsInt64()),
                                    0};
        if (clan.clanId == caller.Profile().ClanId()) answer.clan = clan;
        if (std::ssize(answer.ranking) < size) answer.ranking.push_back(std::move(clan));
    }
    return ToJson(answer);
}

class Rankings final : public Service {
public:
    explicit Rankings(Server& server) {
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
