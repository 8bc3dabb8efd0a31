/*
 * Keeps each clan as one JSON record in a table row, with the name and score in columns beside it
 * so that queries can search and sort by them. Load, Get and OfCaller hand out a copy of the
 * record, and changes to that copy last only once Save writes it back. Describe turns a record
 * into what a client reads, starting a new contribution week in it first if one is due. Enrol and
 * Release change the player's side alone: the record's member list is left to their caller.
 */
#include "backend/clans/ClanStore.h"

#include "backend/server/Server.h"
#include "base/Fields.h"
#include "base/Text.h"
#include "data/FindRow.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "server/api/Routes.h"

namespace Backend {

DESCRIBE(ClanRecord::Member, FIELDS(publicId, level))
DESCRIBE(ClanRecord::Contribution, FIELDS(publicId, kills, collected))
DESCRIBE(ClanRecord, FIELDS(id, name, metadata, autoJoin, allowApplication, members, invited, week, contributions))
DESCRIBE(ClanInbox, FIELDS(pendingInvites, messages, lastMessageSent, lastSeen))

namespace {

const GameInfo::GameClan& Rules() {
    return GameCatalog::Rules().clan;
}

// Makes a player's text literal inside LIKE: "50%_a" becomes "50\%\_a". The backslash is escaped
// too, or one typed by a player would act on the character after it. Find's ESCAPE clause must
// name this same character.
std::string Escaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '%' || c == '_' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

} // namespace

// Null when the player is not a member. The pointer goes into `members`, so it must not be used
// after the list grows or shrinks.
ClanRecord::Member* ClanRecord::FindMember(UniqueId player) {
    return const_cast<Member*>(FindRow(members, &Member::publicId, player));
}

Clan::ClanType ClanRecord::Type() const {
    Clan::ClanProfile profile{.metadata = metadata, .autoJoin = autoJoin, .allowApplication = allowApplication};
    return profile.GetClanType();
}

void ClanStore::DefineTable(Database& database) {
    // NOCASE on the column also governs the comparison in NameTaken, so "Wolves" and "WOLVES" are
    // one name to both.
    database.Define("CREATE TABLE IF NOT EXISTS clans (id TEXT PRIMARY KEY, name TEXT NOT NULL UNIQUE COLLATE NOCASE,"
                    " score INTEGER NOT NULL, record TEXT NOT NULL)");
}

std::optional<ClanRecord> ClanStore::Load(Request& request, UniqueId id) {
    const Json record = request.Data().Scalar("SELECT record FROM clans WHERE id = ?", id);
    // The column is NOT NULL, so a null here can only mean that no row was found.
    if (record.IsNull()) return std::nullopt;
    return FromJson<ClanRecord>(Json::Parse(record.AsText()));
}

ClanRecord ClanStore::Get(Request& request, UniqueId id) {
    std::optional<ClanRecord> clan = Load(request, id);
    Demand(clan.has_value(), "There is no such clan", Refusal::NotFound);
    return std::move(*clan);
}

void ClanStore::Save(Request& request, const ClanRecord& clan) {
    request.Data().Run("INSERT INTO clans VALUES (?1, ?2, ?3, ?4)"
                       " ON CONFLICT DO UPDATE SET name = ?2, score = ?3, record = ?4",
                       clan.id, clan.name, Score(request, clan), ToJson(clan).ToString());
}

void ClanStore::Delete(Request& request, UniqueId id) {
    request.Data().Run("DELETE FROM clans WHERE id = ?", id);
}

bool ClanStore::NameTaken(Request& request, const std::string& name) {
    // Also true for a clan's own present name, even if only its case differs.
    return !request.Data().Scalar("SELECT id FROM clans WHERE name = ?", name).IsNull();
}

std::vector<ClanRecord> ClanStore::Find(Request& request, const std::string& name, int limit) {
    std::vector<ClanRecord> clans;
    // The score is the one from each clan's last Save. The rowid settles equal scores, so their
    // order stays the same from call to call.
    for (const auto& row : request.Data().Run("SELECT record FROM clans WHERE name LIKE ?1 ESCAPE '\\'"
                                              " ORDER BY score DESC, rowid LIMIT ?2",
                                              "%" + Escaped(name) + "%", limit))
        clans.push_back(FromJson<ClanRecord>(Json::Parse(row[0].AsText())));
    return clans;
}

ClanRecord ClanStore::OfCaller(Request& request) {
    const UniqueId id = request.Caller().Profile().ClanId();
    Demand(!id.IsEmpty(), "The player is in no clan", Refusal::Forbidden);
    ClanRecord clan = Get(request, id);
    // The id in the profile is only a copy, so the clan's own list has the last word.
    Demand(clan.FindMember(request.Caller().Id()) != nullptr, "The player is in no clan", Refusal::Forbidden);
    return clan;
}

void ClanStore::TurnWeek(ClanRecord& clan, DateTime now) {
    constexpr int Week = 7;
    // If the next start is the 15th, the present week began on the 8th. Comparing that with the
    // kept start lets this be called any number of times in a week, clearing the kills and
    // collected marks only once.
    const DateTime start =
        GameInfo::GameClan::ClanChest::NextStartOf(Rules().chest.contributionStartDay, now).AddDays(-Week);
    if (clan.week == start) return;
    clan.week = start;
    clan.contributions.clear();
}

Clan::Player ClanStore::DescribePlayer(Request& request, Player& player) {
    const User::PrivateProfile& profile = player.Profile();
    const Server& server = request.GetServer();
    return {.publicId = player.Id(),
            .name = profile.Nickname(),
            .rank = profile.Rank(),
            .league = profile.League(),
            .elo = profile.Trophies(),
            .status = server.IsOnline(player.Id()) ? Clan::PlayerStatus::online : Clan::PlayerStatus::offline,
            .lastLogin = player.Notes<ClanInbox>().lastSeen.value_or(DateTime())};
}

int ClanStore::Score(Request& request, const ClanRecord& clan) {
    int score = 0;
    for (const ClanRecord::Member& member : clan.members)
        if (Player* player = request.FindPlayer(member.publicId)) score += player->Profile().Trophies();
    return score;
}

Clan::ClanProfile ClanStore::Describe(Request& request, ClanRecord& clan) {
    const GameInfo::GameClan::ClanChest& chest = Rules().chest;
    const DateTime now = Clock::UtcNow();
    TurnWeek(clan, now);
    const int day = now.DayOfWeek();
    // With contributions from day 2 and rewards from day 6, days 6, 0 and 1 are for collecting and
    // days 2 to 5 are not. This relies on the contribution day having the lower number.
    const bool collecting = day < chest.contributionStartDay || day >= chest.collectRewardStartDay;

    Clan::ClanProfile profile{.publicId = clan.id,
                              .name = clan.name,
                              .metadata = clan.metadata,
                              .autoJoin = clan.autoJoin,
                              .allowApplication = clan.allowApplication,
                              .membershipCount = static_cast<int>(clan.members.size())};
    // Set on the profile's copy of the metadata; the record's own stays as it was.
    profile.metadata.elo = Score(request, clan);
    Clan::ClanChest contributions;
    // Summed before the members are gone through, since whether each may collect depends on the
    // clan's total. Kills of those no longer in the list still count.
    for (const ClanRecord::Contribution& entry : clan.contributions) contributions.totalKills += entry.kills;
    const bool reached = chest.GetLevelForKill(contributions.totalKills) >= 0;
    for (const ClanRecord::Member& member : clan.members) {
        Player* player = request.FindPlayer(member.publicId);
        // Such a member is left out of the roster but still counted in `membershipCount`.
        if (!player) continue;
        auto described = std::make_shared<Clan::Player>(DescribePlayer(request, *player));
        profile.roster.push_back({member.level, described});
        if (member.level == Seniority::commander) profile.owner = described;

        const ClanRecord::Contribution* entry =
            FindRow(clan.contributions, &ClanRecord::Contribution::publicId, member.publicId);
        const int kills = entry ? entry->kills : 0;
        // `entry` is null for a member without kills; testing `kills > 0` first keeps it from
        // being followed.
        contributions.members.push_back(
            {member.publicId, described->name, kills, collecting && reached && kills > 0 && !entry->collected});
    }
    // Without a commander, the first member described stands as owner.
    if (!profile.owner && !profile.roster.empty()) profile.owner = profile.roster.front().player;
    for (const UniqueId invited : clan.invited)
        if (Player* player = request.FindPlayer(invited))
            profile.memberships.pendingInvites.push_back(
                {Seniority::undefined, std::make_shared<Clan::Player>(DescribePlayer(request, *player))});
    profile.clanChest = std::move(contributions);
    return profile;
}

void ClanStore::Enrol(Player& player, const ClanRecord& clan, Seniority level) {
    User::PrivateProfile& profile = player.Profile();
    profile.SetClanId(clan.id);
    profile.SetClanName(clan.name);
    profile.SetClanBadge(clan.metadata.badge);
    profile.SetClanLevel(level);
    // Joining one clan drops the invitations from all the others as well.
    player.Notes<ClanInbox>().pendingInvites.clear();
}

void ClanStore::Release(Request& request, Player& player) {
    // Raised before the profile is cleared, while it still tells which clan the player is leaving.
    request.GetServer().LeftClan.Raise(request, player.Id());
    User::PrivateProfile& profile = player.Profile();
    profile.SetClanId(UniqueId::Empty);
    profile.SetClanName("");
    profile.SetClanBadge(nullptr);
    profile.SetClanLevel(Seniority::undefined);
    player.Notes<ClanInbox>().messages.clear();
}

void ClanStore::PushToMembers(Request& request, const ClanRecord& clan, const char* route, const Json& body,
                              UniqueId except) {
    // Goes by the list as passed: a member already taken out of it is not told.
    for (const ClanRecord::Member& member : clan.members)
        if (member.publicId != except) request.Push(member.publicId, route, body);
}

} // namespace Backend
