// Squads: clan members who queue for a match together, at most four. They live while the back end runs.

#include "backend/clans/ClanStore.h"
#include "backend/matches/Matchmaker.h"
#include "backend/server/Server.h"
#include "data/FindRow.h"
#include "server/api/Routes.h"

namespace Backend {
namespace {

using Access = Server::Access;
using Clan::Squad;

// Counts the leader too. Join tests it before adding, so three members still leave room for one.
constexpr size_t MaxSquadMembers = 4;
constexpr const char* Ready = "ready";
constexpr const char* Idle = "idle";
/// A squad's own status while it is not in a match.
constexpr const char* OffGame = "offgame";
/// What the client explains as a full squad.
constexpr const char* SquadFull = "ZRV-500";

void DemandRight(bool condition, const char* otherwise) {
    Demand(condition, otherwise, Refusal::Forbidden);
}

// Keeps the squads in a list in memory and tells the clan of each change. Two rules hold
// throughout: a player is in at most one squad, since Create and Join first call Remove, and a
// listed squad is never empty, with its leader at the front and always ready. Code that reads the
// first member without a test relies on this.
class Squads final : public Service {
public:
    explicit Squads(Server& server) : _server(server) {
        Serve(MetagameRoutes::CreateSquadRoute, &Squads::Create);
        Serve(MetagameRoutes::JoinSquadRoute, &Squads::Join);
        Serve(MetagameRoutes::LeaveSquadRoute, &Squads::Leave);
        Serve(MetagameRoutes::GetClanSquadsRoute, &Squads::List);
        Serve(MetagameRoutes::SetSquadMemberReadyRoute, &Squads::SetReady);
        Serve(MetagameRoutes::ChangeSquadGameModeRoute, &Squads::ChangeMode);
        Serve(MetagameRoutes::FindSquadMatchRoute, &Squads::FindRanked);
        Serve(MetagameRoutes::FindCasualSquadMatchRoute, &Squads::FindCasual);
        // A player who leaves the game, or the clan, leaves their squad too.
        server.WentOffline.Add(
            this, [this](UniqueId player) { _server.Transact([&](Request& request) { Remove(request, player); }); });
        // Remove announces to the clan stored with the squad, not to the one in the player's
        // profile, so the old clan still hears of it after the player has left.
        server.LeftClan.Add(this, &Squads::Remove);
    }

private:
    struct Held {
        UniqueId clan;
        std::shared_ptr<Squad> squad;
    };

    // Binds this into each handler, so the service must live as long as the server may call its
    // routes.
    void Serve(const char* route, Json (Squads::*handler)(Request&)) {
        _server.Serve(route, Access::LoggedIn, std::bind_front(handler, this));
    }

    /// The caller's clan, which must be the one named.
    static ClanRecord ClanOfCaller(Request& request, UniqueId named) {
        ClanRecord clan = ClanStore::OfCaller(request);
        DemandRight(clan.id == named, "That is not the player's clan");
        return clan;
    }

    // The pointer leads into the list of squads, so adding or removing a squad can make it
    // invalid. Look it up again after calling Remove.
    Held* SquadOf(UniqueId player) {
        for (Held& held : _squads)
            if (held.squad->HasMember(player)) return &held;
        return nullptr;
    }

    Held& Named(Request& request, const char* argument) {
        const auto id = request.Argument<UniqueId>(argument);
        const auto held = std::ranges::find(_squads, id, [](const Held& any) { return any.squad->squadId; });
        DemandRight(held != _squads.end(), "There is no such squad");
        return *held;
    }

    // Copies the player's name, level, trophies and rank as they are on entering; later changes do
    // not reach the squad. Newcomers start idle, and Create then sets the leader to ready.
    static Clan::SquadMember MemberOf(Request& request, Player& player) {
        const ClanRecord clan = ClanStore::Get(request, player.Profile().ClanId());
        const ClanRecord::Member* member = const_cast<ClanRecord&>(clan).FindMember(player.Id());
        const User::PrivateProfile& profile = player.Profile();
        return {player.Id(),        profile.Nickname(), static_cast<int>(member ? member->level : Seniority::member),
                profile.Trophies(), profile.Rank(),     Idle};
    }

    /// Every member of the clan hears of each change, the one who made it too.
    void Announce(Request& request, const Held& held) {
        const std::optional<ClanRecord> clan = ClanStore::Load(request, held.clan);
        if (!clan) return;
        // Keeps a timestamp that is already set and fills in the present time only where there is
        // none.
        held.squad->timestamp = held.squad->timestamp.value_or(Clock::UtcNow());
        ClanStore::PushToMembers(request, *clan, MetagameRoutes::UpdateSquadPushRoute, ToJson(*held.squad));
    }

    /// Takes the player out of their squad, dissolving it when it empties.
    void Remove(Request& request, UniqueId player) {
        Held* held = SquadOf(player);
        if (!held) return;
        std::erase_if(held->squad->members, [&](const Clan::SquadMember& member) { return member.publicId == player; });
        // The leader, who starts the search, is always ready.
        if (!held->squad->members.empty()) held->squad->members.front().status = Ready;
        // Erasing from the list invalidates held, so a copy is taken that also keeps the squad
        // alive. A dissolved squad is still announced, with no members, which is how the clan
        // learns that it is gone.
        const Held copy = *held;
        if (copy.squad->members.empty())
            std::erase_if(_squads, [&](const Held& any) { return any.squad == copy.squad; });
        Announce(request, copy);
    }

    Json Create(Request& request) {
        Player& caller = request.Caller();
        const ClanRecord clan = ClanOfCaller(request, request.Argument<UniqueId>("ClanID"));
        const auto type = request.Argument<GameType>("MatchType");
        // Runs before the new squad is listed; afterwards SquadOf could find either of the two.
        Remove(request, caller.Id());
        auto squad = std::make_shared<Squad>(
            Squad{UniqueId::Generate(), {MemberOf(request, caller)}, type, Clock::UtcNow(), OffGame});
        squad->members.front().status = Ready;
        _squads.push_back({clan.id, squad});
        Announce(request, _squads.back());
        return ToJson(*squad);
    }

    Json Join(Request& request) {
        Player& caller = request.Caller();
        Held& held = Named(request, "SquadID");
        ClanOfCaller(request, held.clan);
        // Tested before the size, so a member who joins again gets the squad back even when it is
        // full.
        if (held.squad->HasMember(caller.Id())) return ToJson(*held.squad);
        Demand(held.squad->members.size() < MaxSquadMembers, "The squad is full", SquadFull);
        DemandRight(held.squad->status != "ingame", "The squad is in a match");
        // Remove may dissolve the caller's old squad and shift the list, which would leave held
        // referring to the wrong place. The shared pointer is unaffected, and the entry is looked
        // up again for the announcement. The refusals above come first, so a failed join does not
        // cost the caller their old squad.
        const std::shared_ptr<Squad> squad = held.squad;
        Remove(request, caller.Id());
        squad->members.push_back(MemberOf(request, caller));
        Announce(request, *SquadOf(caller.Id()));
        return ToJson(*squad);
    }

    Json Leave(Request& request) {
        Player& caller = request.Caller();
        Held& held = Named(request, "SquadID");
        DemandRight(held.squad->HasMember(caller.Id()), "The player is not in that squad");
        // Keeps the squad alive for the answer, even if the caller was its last member and Remove
        // has dissolved it.
        const std::shared_ptr<Squad> squad = held.squad;
        Remove(request, caller.Id());
        return ToJson(*squad);
    }

    Json List(Request& request) {
        const ClanRecord clan = ClanOfCaller(request, request.Argument<UniqueId>("ClanID"));
        Clan::Squads answer;
        for (const Held& held : _squads)
            if (held.clan == clan.id) answer.squads.push_back(held.squad);
        return ToJson(answer);
    }

    Held& OwnSquad(Request& request) {
        Held* held = SquadOf(request.Caller().Id());
        DemandRight(held != nullptr, "The player is in no squad");
        return *held;
    }

    Json SetReady(Request& request) {
        Held& held = OwnSquad(request);
        auto* member = const_cast<Clan::SquadMember*>(
            FindRow(held.squad->members, &Clan::SquadMember::publicId, request.Caller().Id()));
        // Switches between ready and idle. The leader is passed over, since the first member must
        // stay ready. The lookup cannot fail, because OwnSquad found the squad through this very
        // player.
        if (member != &held.squad->members.front()) member->status = member->status == Ready ? Idle : Ready;
        Announce(request, held);
        return ToJson(*held.squad);
    }

    Json ChangeMode(Request& request) {
        Held& held = Named(request, "SquadID");
        DemandRight(held.squad->HasMember(request.Caller().Id()), "The player is not in that squad");
        held.squad->matchType = request.Argument<GameType>("MatchType");
        // Readiness given for one mode does not carry over to another: all but the leader must
        // confirm again before Find lets the search begin. Any member may change the mode, not
        // only the leader.
        for (Clan::SquadMember& member : held.squad->members)
            if (&member != &held.squad->members.front()) member.status = Idle;
        Announce(request, held);
        return ToJson(*held.squad);
    }

    Json Find(Request& request, GameType type) {
        request.CallerInSync();
        Held& held = Named(request, "SquadID");
        DemandRight(held.squad->HasMember(request.Caller().Id()), "The player is not in that squad");
        DemandRight(held.squad->members.front().publicId == request.Caller().Id(), "Only the leader starts the search");
        // The leader is left out of the test. Alone in the squad, they pass at once, because an
        // empty range satisfies all_of.
        DemandRight(std::all_of(held.squad->members.begin() + 1, held.squad->members.end(),
                                [](const Clan::SquadMember& member) { return member.status == Ready; }),
                    "Not every member is ready");
        std::vector<UniqueId> party;
        for (const Clan::SquadMember& member : held.squad->members) party.push_back(member.publicId);
        _server.Get<Matchmaker>().Search(request, party, type, MetagameRoutes::FindSquadMatchPushRoute,
                                         held.squad->squadId);
        // Set only once Search has returned. From here on Join turns newcomers away.
        held.squad->status = "ingame";
        return Request::Done();
    }

    Json FindRanked(Request& request) { return Find(request, GameType::Ranked); }
    Json FindCasual(Request& request) { return Find(request, GameType::Casual); }

    Server& _server;
    // Held by value, so growth and removal move the entries, while the squads themselves stay in
    // place behind their shared pointers.
    std::vector<Held> _squads;
};

BACKEND_SERVICE(Squads);

} // namespace
} // namespace Backend
