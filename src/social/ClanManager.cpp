/*
 * Keeps a local copy of the player's clan and squads current from two sources: full answers that
 * the game server gives on request, and pushes that each change one thing. A synchronisation or
 * entry into the Main state registers the push handlers and fetches the squads again. Entry into
 * Battle cancels the pushes, so the fetch on return makes up for what was missed. Squad changes
 * are written to the list and then announced by events, while the member list is replaced whole on
 * each fill.
 */
#include "social/ClanManager.h"

#include "base/JsonMapping.h"
#include "core/FiniteStateMachine.h"
#include "data/EventHub.h"
#include "data/user/PrivateProfile.h"
#include "engine/assets/Preferences.h"
#include "server/api/MetagameHandlerClient.h"

#include <algorithm>

DESCRIBE(ClanManager)

namespace {

using Constants::AppState;
using AppStates = Framework::FiniteStateMachine<AppState>;
using Routes = MetagameHandlerClient;

std::shared_ptr<User::PrivateProfile> Player() {
    return PlayerServices::Current().SignedInPlayer();
}

void NotifyInbox(const User::PrivateProfile& player) {
    Engine::Preferences::SetInt("PendingInboxMessage", 1);
    player.UpdateInbox();
}

} // namespace

void ClanManager::OnStarted() {
    const Ref<EventHub> hub = GetComponent<EventHub>();
    hub->OnSynchronizationEvent.Add(this, &ClanManager::OnSync);
    hub->ClanChanged.Add(this, &ClanManager::OnClanChanged);
    GetComponent<AppStates>()->OnEnterState.Add(this,
                                                [this](AppState, AppState state, const auto&) { OnEnterState(state); });
}

MetagameHandlerClient& ClanManager::Client() const {
    return *GetComponent<MetagameHandlerClient>();
}

void ClanManager::OnSync() {
    // Cancelling first also drops the two squad routes when RegisterPushes no longer grants them.
    UnregisterPushes();
    RegisterPushes();
    RefreshSquads();
}

void ClanManager::OnEnterState(AppState state) {
    if (state == AppState::Battle) UnregisterPushes();
    if (state != AppState::Main) return;
    RegisterPushes();
    RefreshSquads();
}

void ClanManager::OnClanChanged() {
    if (!Require(Player()).ClanId().IsEmpty()) return RefreshSquads();
    // RefreshSquads does nothing without a clan, so the squads are dropped here. Listeners hear of
    // it through EventUpdateLocalPlayerSquad alone.
    _squads.clear();
    SetLocalPlayerSquad(nullptr);
}

void ClanManager::Register(const char* route, PushHandler handler) {
    // The player is looked up when the push arrives, not when the route is registered, so a
    // handler works on whoever is signed in by then. With nobody signed in the push is dropped.
    Client().RegisterForPush(route, [self = Ref(this), handler](const Json& body) {
        if (const auto player = Player(); self && player) std::invoke(handler, *self, *player, body);
    });
}

void ClanManager::RegisterPushes() {
    Register(Routes::MessageClanPushRoute, &ClanManager::ReceiveMessage);
    Register(Routes::PromoteDemotePushRoute, &ClanManager::Promote);
    Register(Routes::LeaveClanPushRoute, &ClanManager::BecomeCommander);
    Register(Routes::InviteToClanPushRoute, &ClanManager::ReceiveInvite);
    Register(Routes::DeleteMembershipPushRoute, &ClanManager::LoseMembership);
    // Registered directly, as it needs neither player nor body; the event is raised even when
    // nobody is signed in.
    Client().RegisterForPush(Routes::ClanChangedPushRoute, [self = Ref(this)](const Json&) {
        if (self) self->EventClanChanged.Raise();
    });
    Register(Routes::ChangePlayerStatusRoute, &ClanManager::ChangePlayerStatus);

    const auto player = Player();
    // A balance of 0 passes; one below 0 in either currency leaves the two squad routes
    // unregistered.
    if (!player || player->HardCurrency() < 0 || player->SoftCurrency() < 0) return;
    Register(Routes::UpdateSquadPushRoute, &ClanManager::UpdateSquad);
    Register(Routes::FindSquadMatchPushRoute, &ClanManager::StartSquadBattle);
}

// The list has to name every route that RegisterPushes can add: one left out would keep its
// handler running during a battle.
void ClanManager::UnregisterPushes() const {
    for (const char* route :
         {Routes::MessageClanPushRoute, Routes::PromoteDemotePushRoute, Routes::LeaveClanPushRoute,
          Routes::InviteToClanPushRoute, Routes::DeleteMembershipPushRoute, Routes::ClanChangedPushRoute,
          Routes::ChangePlayerStatusRoute, Routes::UpdateSquadPushRoute, Routes::FindSquadMatchPushRoute})
        Client().CancelRegisterPush(route);
}

// ---- The clan ----

void ClanManager::ReceiveMessage(User::PrivateProfile& player, const Json& body) {
    player.Messages().push_back(FromJson<HandlerResponses::ClanMessage>(body));
    NotifyInbox(player);
}

/// A clan that invites again renews its invitation, as the server keeps one for each clan: a second row of it would
/// stay behind once the player answered the first.
void ClanManager::ReceiveInvite(User::PrivateProfile& player, const Json& body) {
    auto invite = FromJson<HandlerResponses::PendingInvite>(body);
    auto& invites = player.PendingInvites();
    if (const auto held = std::ranges::find(invites, invite.publicId, &HandlerResponses::PendingInvite::publicId);
        held != invites.end())
        *held = std::move(invite);
    else
        invites.push_back(std::move(invite));
    NotifyInbox(player);
}

void ClanManager::Promote(User::PrivateProfile& player, const Json&) {
    // The step relies on the seniorities being numbered consecutively with commander the highest;
    // a commander stays one.
    player.SetClanLevel(
        std::min(static_cast<Seniority>(static_cast<int>(player.ClanLevel()) + 1), Seniority::commander));
    player.UpdateClan();
}

void ClanManager::BecomeCommander(User::PrivateProfile& player, const Json&) {
    player.SetClanLevel(Seniority::commander);
}

void ClanManager::LoseMembership(User::PrivateProfile& player, const Json&) {
    player.LeaveClan();
}

void ClanManager::ChangePlayerStatus(User::PrivateProfile&, const Json& body) {
    const auto change = FromJson<Clan::PlayerStatusResponse>(body);
    // Recorded before the event, so a listener that reads the members finds the new status. The
    // event is raised for players outside the list too.
    UpdatePlayerStatus(change);
    EventPlayerStatusChanged.Raise(change);
}

void ClanManager::UpdatePlayerStatus(const Clan::PlayerStatusResponse& change) {
    const Clan::Membership* member = FindMember(change.publicId);
    if (!member) return;
    // The const covers the membership, not the player it points to. The profile's roster shares
    // that player, so it shows the new status as well.
    member->player->status = change.status;
    if (change.status == Clan::PlayerStatus::offline) member->player->lastLogin = PlayerServices::Current().UtcNow();
}

Framework::TaskPtrOf<ClanManager::ProfilePtr> ClanManager::GetClanInfoTask() const {
    return Client().GetClan(Require(Player()).ClanId());
}

void ClanManager::FillClanInfo() {
    GetClanInfoTask()->OnFinished(this, [this](auto& request) {
        // A failed answer leaves the clan and members of the last fill in place.
        if (!request.Exception() && request.Valid()) FillMembers(request.Result());
    });
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): by value, since it may be the profile that the call replaces
void ClanManager::FillClanInfo(ProfilePtr clanProfile) {
    FillMembers(clanProfile);
    const auto player = Player();
    // Any clan's profile may be filled in, but only the player's own may change the player's
    // seniority.
    if (!player || player->ClanId() != clanProfile->publicId) return;
    if (const Clan::Membership* own = FindMember(player->PublicId())) player->SetClanLevel(own->level);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): by value, since it may be the profile that the call replaces
void ClanManager::FillMembers(ProfilePtr clanProfile) {
    // A copy, so that dropping and sorting entries leaves the profile's own roster as it came.
    _clanMembers = Require(clanProfile).roster;
    _clanProfile = clanProfile;
    // Has to come before the search and the sort, which both read the player without a check.
    std::erase_if(_clanMembers, [](const Clan::Membership& member) { return !member.player; });
    if (clanProfile->owner && !FindMember(clanProfile->owner->publicId))
        _clanMembers.push_back({Seniority::commander, clanProfile->owner});
    // Stable, so equal ratings keep the roster's order: 900, 1200, 900 becomes 1200 and then the
    // two 900s as they stood.
    std::ranges::stable_sort(_clanMembers, std::greater(),
                             [](const Clan::Membership& member) { return member.player->elo; });
}

// The pointer leads into _clanMembers and is good only until the next fill, so use it at once and
// do not keep it.
const Clan::Membership* ClanManager::FindMember(UniqueId publicId) const {
    for (const Clan::Membership& member : _clanMembers)
        if (member.player->publicId == publicId) return &member;
    return nullptr;
}

std::vector<Clan::Membership> ClanManager::ClanMembersOnline() const {
    std::vector<Clan::Membership> online = _clanMembers;
    std::erase_if(online,
                  [](const Clan::Membership& member) { return member.player->status != Clan::PlayerStatus::online; });
    return online;
}

// ---- Squads ----

void ClanManager::SetLocalPlayerSquad(SquadPtr squad) {
    _localPlayerSquad = std::move(squad);
    // Raised even when the same squad is set again, since an update of its contents comes through
    // here too.
    EventUpdateLocalPlayerSquad.Raise();
}

bool ClanManager::IsLocal(const Clan::Squad& squad) const {
    return _localPlayerSquad && _localPlayerSquad->squadId == squad.squadId;
}

void ClanManager::RefreshSquads() {
    const auto player = Player();
    if (!player || player->ClanId().IsEmpty()) return;
    // The id is taken when asking, so the answer is searched for the player who asked, even if
    // another has signed in since.
    Client().GetSquads(player->ClanId())->OnFinished(this, [this, playerId = player->PublicId()](auto& request) {
        if (!request.Exception() && request.Valid()) ReplaceSquads(request.Result()->squads, playerId);
    });
}

void ClanManager::ReplaceSquads(const std::vector<SquadPtr>& squads, UniqueId playerId) {
    // Walks a copy, so a listener that changes the list cannot upset the loop.
    for (const SquadPtr& squad : std::vector(_squads)) EventRemoveSquad.Raise(squad->squadId);
    _squads.clear();
    SquadPtr own;
    for (const SquadPtr& squad : squads) {
        // If the player appears in several squads, the first one counts.
        if (Require(squad).HasMember(playerId) && !own) own = squad;
        EventSquadCreated.Raise(squad);
        _squads.push_back(squad);
    }
    // Set last, so listeners find the list complete.
    SetLocalPlayerSquad(own);
}

void ClanManager::StartSquadBattle(User::PrivateProfile&, const Json& body) {
    const auto room = FromJson<HandlerResponses::FindMatchResponse>(body);
    if (const auto squad = std::ranges::find(_squads, room.squadId, &Clan::Squad::squadId); squad != _squads.end())
        (*squad)->status = "ingame";
    // Raised even when the squad is not in the list, in which case no status is marked.
    EventSquadBattle.Raise(room);
}

void ClanManager::UpdateSquad(User::PrivateProfile& player, const Json& body) {
    const auto squad = std::make_shared<Clan::Squad>(FromJson<Clan::Squad>(body));
    const bool hasPlayer = squad->HasMember(player.PublicId());
    const auto held = std::ranges::find(_squads, squad->squadId, &Clan::Squad::squadId);
    if (held == _squads.end()) {
        _squads.push_back(squad);
        EventSquadCreated.Raise(squad);
        if (!hasPlayer) return;
        SetLocalPlayerSquad(squad);
        EventJoinedSquad.Raise(squad);
    } else if (squad->members.empty()) {
        _squads.erase(held);
        EventLeftSquad.Raise(squad);
        if (IsLocal(*squad)) SetLocalPlayerSquad(nullptr);
    } else {
        // The new squad is in the list before anything is announced. The old one lives in a
        // temporary until the call returns, which is why it can be passed by reference.
        AnnounceChange(*std::exchange(*held, squad), squad, hasPlayer);
    }
}

// Raises exactly one event, for the first difference found: member count, then match type, then
// status. A squad that grows from 2 to 3 and also changes its match type raises only
// EventJoinedSquad.
void ClanManager::AnnounceChange(const Clan::Squad& before, const SquadPtr& squad, bool hasPlayer) {
    const bool isLocal = IsLocal(*squad);
    if (squad->members.size() > before.members.size()) {
        // Has to run before the local squad is set: the test for having none is what tells a
        // player who has just joined from one who was already in a squad.
        if (hasPlayer && !_localPlayerSquad) GetComponent<AppStates>()->GoToState(AppState::PreBattle);
        if (isLocal || hasPlayer) SetLocalPlayerSquad(squad);
        EventJoinedSquad.Raise(squad);
    } else if (squad->members.size() < before.members.size()) {
        // When the local squad shrinks from 3 to 2, the player either is among the two and keeps
        // it, or was the one who left and has none.
        if (isLocal) SetLocalPlayerSquad(hasPlayer ? squad : nullptr);
        EventLeftSquad.Raise(squad);
    } else if (squad->matchType != before.matchType) {
        if (isLocal) SetLocalPlayerSquad(squad);
        EventSquadChangedGameMode.Raise(squad);
    } else if (squad->status != before.status) {
        if (isLocal) SetLocalPlayerSquad(squad);
        EventSquadStatus.Raise(squad);
    } else {
        if (isLocal && hasPlayer) SetLocalPlayerSquad(squad);
        EventGenericSquadUpdate.Raise(squad);
    }
}
