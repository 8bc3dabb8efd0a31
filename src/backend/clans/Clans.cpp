// Clans: founding, settings, joining and leaving, ranks, invitations, messages and the weekly clan chest.

#include "backend/chat/ChatBroker.h"
#include "backend/clans/ClanStore.h"
#include "backend/matches/MatchResults.h"
#include "backend/server/Operator.h"
#include "backend/server/Server.h"
#include "base/Format.h"
#include "base/Text.h"
#include "data/FindRow.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/items/ChestData.h"
#include "engine/math/Random.h"
#include "server/api/Routes.h"
#include "server/api/UserProfileResponse.h"

namespace Backend {
namespace {

using Access = Server::Access;
using Member = ClanRecord::Member;
using Notice = ChatBroker::ClanNotice;

// Lengths count UTF-16 units, as ShortText measures them. The maximum applies to the name as sent,
// the minimum to the trimmed name in Create.
constexpr int MinNameLength = 3, MaxNameLength = 16;
constexpr int MaxDescriptionLength = 140, MaxTitleLength = 40, MaxMessageLength = 140;
constexpr int MaxCountryLength = 8;
constexpr int MaxRequiredTrophies = 6000;
// The two badge bounds work differently in ReadBadge: three colors are still accepted, but the
// symbol must stay below 64, so 63 is the highest.
constexpr int MaxBadgeColors = 3, MaxBadgeSymbol = 64;
/// An inbox holds this many invitations; a fuller one is answered with the code "400".
constexpr int MaxPendingInvites = 10;
// Counted per player's inbox, not per clan. SendMessage drops the oldest message when a 51st
// arrives.
constexpr int MaxKeptMessages = 50;
// Recommend multiplies the two: it looks through up to 200 clans to fill at most 10 places.
constexpr int SearchResults = 20, Recommendations = 10;

const GameInfo::GameClan& Rules() {
    return GameCatalog::Rules().clan;
}

// Refuses with Forbidden, for well-formed requests that the player's rights or the present state
// of the clan do not allow. Plain Demand is kept for arguments that are malformed or out of range.
void DemandRight(bool condition, const char* otherwise) {
    Demand(condition, otherwise, Refusal::Forbidden);
}

Json ClanAnswer(Request& request, ClanRecord& clan) {
    return Json::Object({{"clan", ToJson(ClanStore::Describe(request, clan))}});
}

Json Code(const char* code) {
    return Json::Object({{"code", code}});
}

// The limit is in UTF-16 units, so a character outside the basic plane takes two: eight such emoji
// fill a 16-unit name. Empty text passes, and callers that need content check for it themselves.
std::string ShortText(Request& request, const char* argument, int limit) {
    const auto text = request.Argument<std::string>(argument);
    Demand(Text::Utf16Length(text) <= limit && std::ranges::none_of(Text::Decode(text), Text::IsControlOrFormat),
           "The text is too long or holds control characters");
    return text;
}

// The null test comes first because the rest of the condition reads through the pointer. Symbols
// run from 0 to 63, with one to three colors, each from 0 to 1; a NaN fails both comparisons and
// is refused as well.
std::shared_ptr<Clan::Icon> ReadBadge(Request& request) {
    auto badge = request.Argument<std::shared_ptr<Clan::Icon>>("badge");
    Demand(badge && badge->icon >= 0 && badge->icon < MaxBadgeSymbol && !badge->colors.empty() &&
               std::ssize(badge->colors) <= MaxBadgeColors &&
               std::ranges::all_of(
                   badge->colors, [](float color) { return color >= 0 && color <= 1; }),
           "That is not a badge");
    return badge;
}

/// What the founder or a vice-commander may change.
void ReadSettings(Request& request, ClanRecord& clan) {
    // The fields are overwritten while the arguments are still being checked, so a refusal further
    // down leaves the record half changed. Callers must therefore pass their own copy and save it
    // only after this returns, as Create and Update do.
    clan.metadata.description = ShortText(request, "description", MaxDescriptionLength);
    clan.metadata.country = Text::ToUpper(ShortText(request, "country", MaxCountryLength));
    // Upper-casing comes first, so "de" is stored as "DE" while "D1" is refused. An empty country
    // passes, since there is no character to fail the test.
    Demand(std::ranges::all_of(clan.metadata.country, [](char c) { return c >= 'A' && c <= 'Z'; }),
           "That is not a country code");
    clan.metadata.requiredElo = request.Argument<int>("requiredElo");
    Demand(clan.metadata.requiredElo >= 0 && clan.metadata.requiredElo <= MaxRequiredTrophies,
           "The minimum trophies are out of range");
    clan.metadata.closed = request.Argument<bool>("closed");
    clan.autoJoin = request.Argument<bool>("autoJoin");
    clan.allowApplication = request.Argument<bool>("allowApplication");
    clan.metadata.badge = ReadBadge(request);
}

/// Tells the clan's room once the change is saved; the people are as they stand now.
void Notify(Request& request, UniqueId clan, Notice kind, Json people) {
    // The callback captures the server, the clan id and the finished people rather than the
    // request or any Player, so it needs nothing that belongs to the request. It is mutable so
    // that the people can be moved out, which makes it good for one run.
    request.AfterCommit([&server = request.GetServer(), clan, kind, people = std::move(people)]() mutable {
        server.Get<ChatBroker>().PostClanNotice(clan, kind, std::move(people));
    });
}

// Player is the one the notice is about, requestor the one who caused it. They are the same person
// when someone joins or leaves by themselves, and differ when a member is kicked, promoted or
// demoted.
void Notify(Request& request, UniqueId clan, Notice kind, const Player& player, const Player& requestor) {
    Notify(request, clan, kind,
           Json::Object(
               {{"player", ChatBroker::NoticePerson(player)}, {"requestor", ChatBroker::NoticePerson(requestor)}}));
}

// The shared last step of Apply and of an approved invitation. It checks only that the player is
// free and the clan has room; rank, trophies and clan type are left to the callers. It saves the
// clan itself, so callers need no Save of their own.
void Join(Request& request, ClanRecord& clan, Player& player) {
    DemandRight(player.Profile().ClanId().IsEmpty(), "The player is in a clan already");
    // Tested here as well as in Invite, because the clan may have filled up between the invitation
    // and its approval.
    DemandRight(std::ssize(clan.members) < Rules().maxMembers, "The clan is full");
    clan.members.push_back({player.Id(), Rules().memberships.initialLevel});
    // A player can enter an open clan through Apply while an invitation from it is still pending,
    // so the clan's list is cleared here for both ways in.
    std::erase(clan.invited, player.Id());
    ClanStore::Enrol(player, clan, Rules().memberships.initialLevel);
    ClanStore::Save(request, clan);
    ClanStore::PushToMembers(request, clan, MetagameRoutes::ClanChangedPushRoute, Json::Object(), player.Id());
    Notify(request, clan.id, Notice::MembershipApproved, player, player);
}

/// The caller's rights over another member of their clan.
struct Command {
    // Own and target refer to elements of this record's members, so changes made through them are
    // stored by saving clan. Adding or erasing members can invalidate both references.
    ClanRecord clan;
    Member& own;
    Member& target;
};

// Finds caller and target in the clan and refuses unless the caller may command the target. The
// record is taken by value and handed on inside the Command.
Command Over(Request& request, ClanRecord clan, UniqueId target) {
    Member* own = clan.FindMember(request.Caller().Id());
    Member* other = clan.FindMember(target);
    // Has to come before the level test, which reads other. It also turns away callers who name
    // themselves.
    DemandRight(other != nullptr && other != own, "That player is not another member of the clan");
    // Both conditions count: the caller needs the level for changing the clan and must stand
    // strictly above the target, so two vice-commanders have no command over each other.
    DemandRight(own->level >= Rules().minLevelToUpdateClan && own->level > other->level,
                "The player may not command that member");
    // The move carries the members' storage along, so the two pointers still refer to elements of
    // the new record. Copying here would leave them pointing into the parameter, which dies on
    // return.
    return {std::move(clan), *own, *other};
}

// All refusals come before the founder is enrolled and the clan saved, so a rejected request
// changes neither the caller nor the store.
Json Create(Request& request) {
    Player& caller = request.Caller();
    const User::PrivateProfile& profile = caller.Profile();
    DemandRight(profile.ClanId().IsEmpty(), "The player is in a clan already");
    DemandRight(profile.Rank() >= Rules().minRankToCreateClan, "The player's rank is too low to found a clan");

    ClanRecord clan{.id = UniqueId::Generate(), .name = ShortText(request, "name", MaxNameLength)};
    // Surrounding blanks do not count towards the minimum: an "a" with two blanks on each side is
    // five units long but measures one and is refused.
    Demand(Text::Utf16Length(Text::Trim(clan.name)) >= MinNameLength, "The name is too short");
    DemandRight(!ClanStore::NameTaken(request, clan.name), "That name is taken");
    ReadSettings(request, clan);
    clan.members.push_back({caller.Id(), Rules().memberships.ownerLevel});
    ClanStore::TurnWeek(clan, Clock::UtcNow());
    ClanStore::Enrol(caller, clan, Rules().memberships.ownerLevel);
    ClanStore::Save(request, clan);
    return ClanAnswer(request, clan);
}

Json Update(Request& request) {
    ClanRecord clan = ClanStore::OfCaller(request);
    DemandRight(clan.FindMember(request.Caller().Id())->level >= Rules().minLevelToUpdateClan,
                "The player may not change the clan's settings");
    ReadSettings(request, clan);
    // Each member's profile holds the clan's badge too, so a new one must be set there as well as
    // in the record. Members whose player cannot be found are skipped.
    for (const Member& member : clan.members)
        if (Player* player = request.FindPlayer(member.publicId)) player->Profile().SetClanBadge(clan.metadata.badge);
    ClanStore::Save(request, clan);
    ClanStore::PushToMembers(request, clan, MetagameRoutes::ClanChangedPushRoute, Json::Object(),
                             request.Caller().Id());
    return ClanAnswer(request, clan);
}

Json GetClan(Request& request) {
    std::optional<ClanRecord> clan = ClanStore::Load(request, request.Argument<UniqueId>("ClanID"));
    // An unknown clan is not a refusal here; the answer simply carries an empty clan.
    if (!clan) return Json::Object({{"clan", Json()}});
    Json answer = ClanAnswer(request, *clan);
    // Saved although this is a read: ClanAnswer gets the record as changeable, so what changes
    // while it is being described is stored too.
    ClanStore::Save(request, *clan);
    return answer;
}

// An application is decided at once: whoever passes the checks is a member when the answer goes
// out, hence the fixed "approved". The clan's type and its trophy minimum are tested here and not
// in Join, so approving an invitation does not depend on them.
Json Apply(Request& request) {
    Player& caller = request.Caller();
    ClanRecord clan = ClanStore::Get(request, request.Argument<UniqueId>("clanId"));
    const User::PrivateProfile& profile = caller.Profile();
    DemandRight(clan.Type() == Clan::ClanType::Open, "The clan takes members by invitation only");
    DemandRight(profile.Rank() >= Rules().minRankToJoinClan, "The player's rank is too low to join a clan");
    DemandRight(profile.Trophies() >= clan.metadata.requiredElo, "The player has too few trophies for that clan");
    Join(request, clan, caller);
    Json answer = ClanAnswer(request, clan);
    answer.Set("approved", true);
    return answer;
}

/// The member of the highest seniority, then of the most trophies.
Member& Successor(Request& request, ClanRecord& clan) {
    // A member whose player cannot be found counts as having no trophies, and so ranks last among
    // equals in seniority.
    const auto trophies = [&](const Member& member) {
        const Player* player = request.FindPlayer(member.publicId);
        return player ? player->Profile().Trophies() : 0;
    };
    // Pairs compare by level first and by trophies only on a tie: of two vice-commanders with 900
    // and 1200 trophies the second wins. On a full tie the one earlier in the list is taken. The
    // list must not be empty, as the result is dereferenced.
    return *std::ranges::max_element(clan.members, [&](const Member& a, const Member& b) {
        return std::pair(a.level, trophies(a)) < std::pair(b.level, trophies(b));
    });
}

// Takes the caller out, then either deletes the emptied clan or, if the commander left, appoints a
// successor before saving.
Json Leave(Request& request) {
    Player& caller = request.Caller();
    ClanRecord clan = ClanStore::OfCaller(request);
    const bool wasCommander = clan.FindMember(caller.Id())->level == Seniority::commander;
    // Comes before Release so that the notice describes the player as they were while still in the
    // clan.
    Notify(request, clan.id, Notice::MemberLeft, caller, caller);
    // The leaver must be gone before Successor runs, or the departing commander could be chosen
    // again, and before the push, which goes to the remaining members.
    std::erase_if(clan.members, [&](const Member& member) { return member.publicId == caller.Id(); });
    ClanStore::Release(request, caller);
    // Tested before the succession because Successor needs at least one member. The last one to
    // leave takes the clan with them.
    if (clan.members.empty()) {
        ClanStore::Delete(request, clan.id);
        return Request::Done();
    }
    if (wasCommander) {
        Member& successor = Successor(request, clan);
        // The level is kept twice, in the clan record and in the player's profile, and both must
        // change together.
        successor.level = Seniority::commander;
        Player& heir = request.GetPlayer(successor.publicId);
        heir.Profile().SetClanLevel(Seniority::commander);
        request.Push(successor.publicId, MetagameRoutes::LeaveClanPushRoute, Json::Object());
        Notify(request, clan.id, Notice::OwnerLeft, Json::Object({{"newOwner", ChatBroker::NoticePerson(heir)}}));
    }
    ClanStore::Save(request, clan);
    ClanStore::PushToMembers(request, clan, MetagameRoutes::ClanChangedPushRoute, Json::Object());
    return Request::Done();
}

// Moves the target one level up or down. Over guarantees that the target starts strictly below the
// caller, so a promotion can at most make them the caller's equal, and only a commander can hand
// over command.
Json PromoteOrDemote(Request& request) {
    const auto action = request.Argument<std::string>("Action");
    Demand(action == "promote" || action == "demote", "The action is promote or demote");
    Command command = Over(request, ClanStore::OfCaller(request), request.Argument<UniqueId>("PlayerPublicID"));
    if (action == "promote") {
        command.target.level = static_cast<Seniority>(static_cast<int>(command.target.level) + 1);
        // Handing over command leaves the old commander second.
        if (command.target.level == Seniority::commander) command.own.level = Seniority::viceCommander;
        request.Push(command.target.publicId, MetagameRoutes::PromoteDemotePushRoute, Json::Object());
    } else {
        // Guards the subtraction below, since member is the lowest level a clan member may hold.
        DemandRight(command.target.level > Seniority::member, "A member cannot be demoted further");
        command.target.level = static_cast<Seniority>(static_cast<int>(command.target.level) - 1);
    }
    Player& target = request.GetPlayer(command.target.publicId);
    target.Profile().SetClanLevel(command.target.level);
    // Changes something only when command was handed over, since the caller's own level stays as
    // it was otherwise.
    request.Caller().Profile().SetClanLevel(command.own.level);
    const bool promoted = action == "promote";
    Notify(request, command.clan.id, promoted ? Notice::MemberPromoted : Notice::MemberDemoted, target,
           request.Caller());
    // A handover sends two notices: the promotion itself, then the change of owner.
    if (promoted && command.target.level == Seniority::commander)
        Notify(request, command.clan.id, Notice::OwnershipTransferred,
               Json::Object({{"newOwner", ChatBroker::NoticePerson(target)}}));
    ClanStore::Save(request, command.clan);
    ClanStore::PushToMembers(request, command.clan, MetagameRoutes::ClanChangedPushRoute, Json::Object(),
                             request.Caller().Id());
    return Request::Done();
}

Json Kick(Request& request) {
    Command command = Over(request, ClanStore::OfCaller(request), request.Argument<UniqueId>("PlayerPublicID"));
    // Copied because target refers into the member list, and erasing there shifts or destroys that
    // element. Neither target nor own may be used after the erase.
    const UniqueId kicked = command.target.publicId;
    Notify(request, command.clan.id, Notice::MemberLeft, request.GetPlayer(kicked), request.Caller());
    std::erase_if(command.clan.members, [&](const Member& member) { return member.publicId == kicked; });
    ClanStore::Release(request, request.GetPlayer(kicked));
    ClanStore::Save(request, command.clan);
    // The kicked player is no longer in the member list, so the push to the members would miss
    // them; they are told separately.
    request.Push(kicked, MetagameRoutes::DeleteMembershipPushRoute, Json::Object());
    ClanStore::PushToMembers(request, command.clan, MetagameRoutes::ClanChangedPushRoute, Json::Object(),
                             request.Caller().Id());
    return Request::Done();
}

// Records the invitation on both sides: in the player's inbox, which AnswerInvitation checks, and
// in the clan's list of invited players.
Json Invite(Request& request) {
    ClanRecord clan = ClanStore::OfCaller(request);
    // Despite its name, this limit is compared with the caller's level in the clan, not with their
    // player rank.
    DemandRight(static_cast<int>(clan.FindMember(request.Caller().Id())->level) >= Rules().minRankToCreateInvitation,
                "The player may not invite");
    Player& invitee = request.GetPlayer(request.Argument<UniqueId>("InviteePublicID"));
    DemandRight(invitee.Profile().ClanId().IsEmpty(), "That player is in a clan already");
    DemandRight(invitee.Profile().Rank() >= Rules().minRankToJoinClan, "That player's rank is too low for a clan");
    DemandRight(std::ssize(clan.members) < Rules().maxMembers, "The clan is full");

    auto& invites = invitee.Notes<ClanInbox>().pendingInvites;
    const HandlerResponses::PendingInvite invite{clan.name, clan.metadata.badge, clan.id};
    // A second invitation from the same clan overwrites the first, bringing its name and badge up
    // to date, and so succeeds even with a full inbox. A player holding ten from other clans gets
    // "400", before the clan is changed or a push is sent. FindRow yields a pointer to const,
    // hence the cast; the list itself is changeable.
    if (auto* held = const_cast<HandlerResponses::PendingInvite*>(
            FindRow(invites, &HandlerResponses::PendingInvite::publicId, clan.id)))
        *held = invite;
    else if (std::ssize(invites) >= MaxPendingInvites)
        return Code("400");
    else
        invites.push_back(invite);
    // Inviting the same player again must not list them twice.
    if (std::ranges::find(clan.invited, invitee.Id()) == clan.invited.end()) clan.invited.push_back(invitee.Id());
    ClanStore::Save(request, clan);
    request.Push(invitee.Id(), MetagameRoutes::InviteToClanPushRoute, ToJson(invite));
    return Code("200");
}

Json AnswerInvitation(Request& request) {
    Player& caller = request.Caller();
    const auto clanId = request.Argument<UniqueId>("ClanID");
    const auto action = request.Argument<std::string>("Action");
    Demand(action == "approve" || action == "deny", "The action is approve or deny");
    auto& invites = caller.Notes<ClanInbox>().pendingInvites;
    DemandRight(FindRow(invites, &HandlerResponses::PendingInvite::publicId, clanId) != nullptr,
                "The player has no invitation from that clan");
    // Removed before the clan is loaded, because an invitation can outlive its clan: Leave deletes
    // a clan once it is empty. Denying is then the way to clear it, while approving is refused.
    std::erase_if(invites, [&](const auto& invite) { return invite.publicId == clanId; });

    std::optional<ClanRecord> clan = ClanStore::Load(request, clanId);
    if (!clan) {
        DemandRight(action == "deny", "That clan no longer exists");
        return Json::Object({{"clan", Json()}});
    }
    // Done for both answers, so that a denial also ends up in the clan's list when the record is
    // saved below. Join saves by itself, so only the denial needs its own Save.
    std::erase(clan->invited, caller.Id());
    if (action == "approve")
        Join(request, *clan, caller);
    else
        ClanStore::Save(request, *clan);
    return ClanAnswer(request, *clan);
}

// The values are matched by position, so their order must follow the fields of the response type.
// The fourth is the clan's score, computed afresh for each row.
HandlerResponses::SerachClansResponse::Clan SearchRow(Request& request, const ClanRecord& clan) {
    return {clan.name, clan.metadata.badge, clan.id, ClanStore::Score(request, clan),
            static_cast<int>(clan.members.size())};
}

Json Search(Request& request) {
    HandlerResponses::SerachClansResponse answer{{"200"}};
    for (const ClanRecord& clan : ClanStore::Find(request, ShortText(request, "Name", MaxNameLength), SearchResults))
        answer.clans.push_back(SearchRow(request, clan));
    return ToJson(answer);
}

/// Open clans with room that would take the caller.
Json Recommend(Request& request) {
    const User::PrivateProfile& profile = request.Caller().Profile();
    HandlerResponses::SerachClansResponse answer{{"200"}};
    // Filtering happens after the lookup, so it fetches far more candidates than it shows. It
    // stops at ten, and may return fewer when not enough of them qualify.
    for (const ClanRecord& clan : ClanStore::Find(request, "", SearchResults * Recommendations)) {
        if (std::ssize(answer.clans) == Recommendations) break;
        // The same type, room and trophy conditions Apply and Join enforce, so that a listed clan
        // does not turn the caller away on those grounds. A minimum of 1000 admits a player with
        // exactly 1000 trophies.
        if (clan.Type() == Clan::ClanType::Open && std::ssize(clan.members) < Rules().maxMembers &&
            clan.metadata.requiredElo <= profile.Trophies() && clan.id != profile.ClanId())
            answer.clans.push_back(SearchRow(request, clan));
    }
    return ToJson(answer);
}

Json SendMessage(Request& request) {
    Player& caller = request.Caller();
    ClanRecord clan = ClanStore::OfCaller(request);
    DemandRight(clan.FindMember(caller.Id())->level >= Rules().minLevelToUpdateClan,
                "The player may not write to the clan");
    const DateTime now = Clock::UtcNow();
    // The time of the last message is kept with the player, not with the clan, so the cooldown
    // goes along when they change clans. A player who has never written passes at once, and so
    // does one writing at the very second it ends.
    ClanInbox& own = caller.Notes<ClanInbox>();
    DemandRight(!own.lastMessageSent || now >= own.lastMessageSent->AddSeconds(Rules().clanMessageCooldown),
                "The player wrote to the clan too recently");
    const HandlerResponses::ClanMessage message{ShortText(request, "Title", MaxTitleLength),
                                                ShortText(request, "Message", MaxMessageLength),
                                                caller.Profile().Nickname(),
                                                clan.name,
                                                clan.metadata.badge,
                                                now};
    Demand(!message.title.empty() && !message.message.empty(), "The message needs a title and a text");
    // Set after the texts have been checked, so a rejected message does not start the cooldown.
    own.lastMessageSent = now;
    // Each member, the sender included, gets their own copy. The clan record is not changed, which
    // is why it is not saved here.
    for (const Member& member : clan.members) {
        auto& messages = request.GetPlayer(member.publicId).Notes<ClanInbox>().messages;
        messages.push_back(message);
        // One message is added at a time, so erasing one brings 51 back to 50. New ones go to the
        // end, so the front is the oldest.
        if (std::ssize(messages) > MaxKeptMessages) messages.erase(messages.begin());
    }
    ClanStore::PushToMembers(request, clan, MetagameRoutes::MessageClanPushRoute, ToJson(message));
    return Request::Done();
}

Json MembersOnline(Request& request) {
    const ClanRecord clan = ClanStore::OfCaller(request);
    const auto online = std::ranges::count_if(
        clan.members, [&](const Member& member) { return request.GetServer().IsOnline(member.publicId); });
    return ToJson(Clan::MembersOnline{{"200"}, clan.id, static_cast<int>(online)});
}

/// The clan chest's contents at that level: its coins and gems.
Reward RollChest(int level) {
    Reward reward;
    const Ref<ChestData> chest = GameCatalog::Get().Chests().ValueOr(Rules().chest.chestId);
    // Without a usable chest in the catalog the reward stays empty, but the request still
    // succeeds.
    if (!chest || !chest->HasInfo() || chest->Info().items.empty()) return reward;
    const auto& items = chest->Info().items;
    // Levels beyond the table get its last row: with five rows, level 7 reads row 4. The level
    // must not be negative, since as a size_t it would become huge and also pick the last row;
    // OpenChest makes sure of that.
    const ChestRewards& row = items[std::min<size_t>(level, items.size() - 1)];
    // The + 1 brings the maximum itself within reach, as the upper bound of Range is not drawn.
    const int soft = Engine::Random::Range(row.minSoft, row.maxSoft + 1);
    // Coins are always drawn, gems only with the chance hardDropRate; otherwise the gems are zero.
    const int hard =
        Engine::Random::Value() < row.hardDropRate ? Engine::Random::Range(row.minHard, row.maxHard + 1) : 0;
    reward.AddReward(CurrencyReward(soft, hard));
    return reward;
}

Json OpenChest(Request& request) {
    Player& caller = request.CallerInSync();
    ClanRecord clan = ClanStore::OfCaller(request);
    const GameInfo::GameClan::ClanChest& rules = Rules().chest;
    const DateTime now = Clock::UtcNow();
    // Must come before the contributions are read, so that the chest is judged by the current
    // week's entries.
    ClanStore::TurnWeek(clan, now);
    const int day = now.DayOfWeek();
    // The exact opposite of the test in AddKills, so counting and collecting never overlap. With a
    // start of 2 and a collect day of 5, days 2 to 4 count kills and the other days open the
    // chest.
    DemandRight(day < rules.contributionStartDay || day >= rules.collectRewardStartDay,
                "The clan chest opens after the contribution days");
    // The whole clan's kills set the level. Leave and Kick do not touch the contributions, so the
    // kills of former members still count.
    int total = 0;
    for (const ClanRecord::Contribution& entry : clan.contributions) total += entry.kills;
    const int level = rules.GetLevelForKill(total);
    auto* own = const_cast<ClanRecord::Contribution*>(
        FindRow(clan.contributions, &ClanRecord::Contribution::publicId, caller.Id()));
    // A negative level means that the clan has earned no chest. The caller also needs kills of
    // their own for this clan, so someone who joined after the contribution days gets nothing.
    DemandRight(level >= 0 && own && own->kills > 0 && !own->collected, "The player has no clan chest to open");
    // Stored together with the rewards' request, so a second opening in the same week is refused.
    own->collected = true;
    const auto reward = std::make_shared<Reward>(RollChest(level));
    caller.Profile().ApplyRewards(reward->Rewards());
    ClanStore::Save(request, clan);
    return ToJson(HandlerResponses::OpenChestResponse{{"200"}, reward});
}

// Connects the handlers above to the server: its constructor registers the routes, an operator
// command and the player events. The handlers are free functions that get all they need from the
// request, so the class itself keeps nothing but the server.
class Clans final : public Service {
public:
    explicit Clans(Server& server) : _server(server) {
        ClanStore::DefineTable(server.Data());
        const std::pair<const char*, Json (*)(Request&)> routes[] = {
            {MetagameRoutes::CreateClanRoute, Create},
            {MetagameRoutes::UpdateClanRoute, Update},
            {MetagameRoutes::GetClanRoute, GetClan},
            {MetagameRoutes::ApplyForMembershipRoute, Apply},
            {MetagameRoutes::LeaveClanRoute, Leave},
            {MetagameRoutes::PromoteDemoteRoute, PromoteOrDemote},
            {MetagameRoutes::DeleteMembershipRoute, Kick},
            {MetagameRoutes::InviteToClanRoute, Invite},
            {MetagameRoutes::ApproveDenyMembershipInvitationRoute, AnswerInvitation},
            {MetagameRoutes::SearchClansRoute, Search},
            {MetagameRoutes::GetRecommendedClansRoute, Recommend},
            {MetagameRoutes::MessageClanRoute, SendMessage},
            {MetagameRoutes::GetMemberOnlineRoute, MembersOnline},
            {MetagameRoutes::OpenClanChestRoute, OpenChest},
        };
        for (const auto& [route, handler] : routes) server.Serve(route, Access::LoggedIn, handler);
        // Goes through AddKills and so keeps its rules: for a player without a clan, or outside
        // the contribution days, nothing is added and the answer is still "Done". If the name fits
        // several players, each gets the full amount.
        Operator::AddCommand(server, "clan-kills PLAYER AMOUNT",
                             [](Request& request, const Operator::Arguments& words) {
                                 const std::optional<int> kills = TryParseInt(words[1]);
                                 Demand(kills && *kills > 0, "The amount must be a positive number");
                                 for (Player* player : Operator::PlayersNamed(request, words[0]))
                                     AddKills(request, *player, *kills);
                                 return std::string("Done");
                             });
        server.DescribingPlayer.Add(this, &Clans::Describe);
        server.MatchPlayed.Add(this, &Clans::CountKills);
        server.WentOnline.Add(this, [this](UniqueId player) { AnnouncePresence(player, Clan::PlayerStatus::online); });
        server.WentOffline.Add(this,
                               [this](UniqueId player) { AnnouncePresence(player, Clan::PlayerStatus::offline); });
    }

private:
    // Fills the clan part of a player's profile. Invitations and messages are private and go out
    // only when the player asks for their own record.
    void Describe(Request& request, Player& player, HandlerResponses::UserProfileResponse& record, bool own) {
        ClanInbox& inbox = player.Notes<ClanInbox>();
        HandlerResponses::UserProfileResponse::UserClan clan;
        // Sent also to those in no clan, since it carries their invitations.
        if (own) clan.pendingInvites = inbox.pendingInvites;
        const UniqueId id = player.Profile().ClanId();
        if (std::optional<ClanRecord> stored = id.IsEmpty() ? std::nullopt : ClanStore::Load(request, id)) {
            const Member* member = stored->FindMember(player.Id());
            clan.name = stored->name;
            // Falls back to the lowest level if the profile names a clan whose list does not hold
            // the player.
            clan.level = static_cast<int>(member ? member->level : Seniority::member);
            clan.elo = ClanStore::Score(request, *stored);
            clan.badge = stored->metadata.badge;
            clan.membershipCount = static_cast<int>(stored->members.size());
            if (own) clan.messages = inbox.messages;
        }
        record.clan = std::move(clan);
    }

    void CountKills(Request& request, Player& player, const PlayedMatch& match) {
        AddKills(request, player, match.line.kills);
    }

    /// On the contribution days, a member's kills fill the clan's chest.
    static void AddKills(Request& request, Player& player, int kills) {
        // Unsuitable cases return quietly instead of refusing, because this runs while a match is
        // being recorded, and having no clan is no reason to reject that.
        const UniqueId id = player.Profile().ClanId();
        if (id.IsEmpty() || kills <= 0) return;
        std::optional<ClanRecord> clan = ClanStore::Load(request, id);
        if (!clan || !clan->FindMember(player.Id())) return;
        const GameInfo::GameClan::ClanChest& rules = Rules().chest;
        const DateTime now = Clock::UtcNow();
        // The old week's entries have to be dealt with before new kills are added, or they would
        // be mixed. If the day test below ends the call, this turn is not saved, and the next call
        // makes it again.
        ClanStore::TurnWeek(*clan, now);
        const int day = now.DayOfWeek();
        if (day < rules.contributionStartDay || day >= rules.collectRewardStartDay) return;
        auto* entry = const_cast<ClanRecord::Contribution*>(
            FindRow(clan->contributions, &ClanRecord::Contribution::publicId, player.Id()));
        // The first kills of the week create the member's entry; later matches add to it, so 7 and
        // then 5 make 12.
        if (!entry) entry = &clan->contributions.emplace_back(ClanRecord::Contribution{player.Id()});
        entry->kills += kills;
        ClanStore::Save(request, *clan);
    }

    void AnnouncePresence(UniqueId id, Clan::PlayerStatus status) {
        // The online and offline events bring no request, so one is opened here. The callback
        // borrows id and status by reference and must therefore run before this method returns.
        _server.Transact([&](Request& request) {
            Player* player = request.FindPlayer(id);
            if (!player) return;
            // Recorded before the clan is looked up, so players without a clan get it too.
            if (status == Clan::PlayerStatus::offline) player->Notes<ClanInbox>().lastSeen = Clock::UtcNow();
            const UniqueId clanId = player->Profile().ClanId();
            if (clanId.IsEmpty()) return;
            if (const std::optional<ClanRecord> clan = ClanStore::Load(request, clanId))
                ClanStore::PushToMembers(request, *clan, MetagameRoutes::ChangePlayerStatusRoute,
                                         ToJson(Clan::PlayerStatusResponse{id, status}), id);
        });
    }

    Server& _server;
};

BACKEND_SERVICE(Clans);

} // namespace
} // namespace Backend
