#pragma once
#include "backend/server/Request.h"
#include "server/api/ClanRecords.h"

namespace Backend {

/// A clan as the back end keeps it. The member list is the truth; each member's profile holds a copy of the clan id.
struct ClanRecord {
    DESCRIBED(ClanRecord)

    struct Member {
        DESCRIBED(Member)
        UniqueId publicId;
        Seniority level = Seniority::member;
    };

    /// Kills of the present contribution week, by member.
    struct Contribution {
        DESCRIBED(Contribution)
        UniqueId publicId;
        int kills = 0;
        bool collected = false;
    };

    UniqueId id;
    std::string name;
    Clan::Metadata metadata;
    bool autoJoin = true, allowApplication = true;
    std::vector<Member> members;
    /// Players who have an invitation that they have not yet answered.
    std::vector<UniqueId> invited;
    /// When the week that `contributions` counts began.
    DateTime week;
    std::vector<Contribution> contributions;

    Member* FindMember(UniqueId player);
    Clan::ClanType Type() const;
};

/// What a player has received from clans: unanswered invitations and clan messages.
struct ClanInbox {
    DESCRIBED(ClanInbox)
    std::vector<HandlerResponses::PendingInvite> pendingInvites;
    std::vector<HandlerResponses::ClanMessage> messages;
    /// Of the last clan message the player sent.
    std::optional<DateTime> lastMessageSent;
    /// When the player last went offline.
    std::optional<DateTime> lastSeen;
};

/// The `clans` table.
class ClanStore {
public:
    static void DefineTable(Database& database);

    /// Null when there is no such clan.
    static std::optional<ClanRecord> Load(Request& request, UniqueId id);
    static ClanRecord Get(Request& request, UniqueId id);
    static void Save(Request& request, const ClanRecord& clan);
    static void Delete(Request& request, UniqueId id);
    static bool NameTaken(Request& request, const std::string& name);
    /// By descending trophies; `name` is matched anywhere, whatever its case.
    static std::vector<ClanRecord> Find(Request& request, const std::string& name, int limit);

    /// The caller's own clan; refused when they are in none.
    static ClanRecord OfCaller(Request& request);
    /// Whether the week has turned since the clan counted kills, and starts the new one if so.
    static void TurnWeek(ClanRecord& clan, DateTime now);
    /// The clan as a client reads it, with its roster, chest and each member's presence.
    static Clan::ClanProfile Describe(Request& request, ClanRecord& clan);
    static Clan::Player DescribePlayer(Request& request, Player& player);
    /// The sum of the members' trophies, which is the clan's score.
    static int Score(Request& request, const ClanRecord& clan);

    /// Brings the member's own copy of the clan's name, badge and their seniority up to date.
    static void Enrol(Player& player, const ClanRecord& clan, Seniority level);
    /// Clears it, for a player who leaves or is put out, and tells the services (`Server::LeftClan`).
    static void Release(Request& request, Player& player);

    /// To every member but `except`.
    static void PushToMembers(Request& request, const ClanRecord& clan, const char* route, const Json& body,
                              UniqueId except = UniqueId::Empty);
};

} // namespace Backend
