// The squad panel of the screen before a battle: locked, join a clan, the clan's squads, or the player's own squad.

#include "app/App.h"
#include "core/AppStateManager.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/user/PrivateProfile.h"
#include "engine/ui/Button.h"
#include "match/manager/MatchManager.h"
#include "match/modes/GameModeData.h"
#include "presentation/shell/MessagePopups.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "server/api/ClanRecords.h"
#include "server/api/MetagameHandlerClient.h"
#include "server/api/Responses.h"
#include "social/ClanManager.h"
#include "ui/matchmaking/GameModes.h"
#include "ui/matchmaking/PreBattleScreen.h"
#include "ui/matchmaking/SquadRows.h"

using namespace Engine;
using Constants::AppState;

namespace {

// Compared as exact text with a member's status, so case matters.
constexpr const char* Ready = "ready";
/// The highlight stops short of the button's right edge.
constexpr float HighlightInset = 20;

User::PrivateProfile& Profile() {
    return *App::PrivateUser();
}

ClanManager& Clans() {
    return *App::GetClanManager();
}

// Finds the player by public id and returns null if the squad does not list them. The pointer
// leads into the squad's own member list, so it must not be kept after that list changes.
const Clan::SquadMember* OwnEntry(const Clan::Squad& squad) {
    const auto own = std::ranges::find(squad.members, Profile().PublicId(), &Clan::SquadMember::publicId);
    return own == squad.members.end() ? nullptr : &*own;
}

bool BalanceNegative() {
    return Profile().HardCurrency() < 0 || Profile().SoftCurrency() < 0;
}

} // namespace

// Hides the four groups first and then shows one of them, so no group is left over from an earlier
// state. The tests go from the outermost condition inwards: rank, clan, own squad, and last the
// list of the clan's squads.
void PreBattleScreen::SetupSquad() {
    for (const auto& group : {_squadLockedGroup, _squadJoinClanGroup, _squadCreateGroup, _squadActiveGroup})
        SetShown(group, false);
    const int minimumRank = GameCatalog::Rules().clan.minRankToJoinClan;
    if (Profile().Rank() < minimumRank) {
        SetShown(_squadLockedGroup, true);
        // The rank shown is one higher than the stored one. With a minimum of 4 the label says 5,
        // and a player whose stored rank is 4 already passes the test above.
        return SetText(_squadLockedInfoLabel, _squadLockedInfoKey->GetLocalized(minimumRank + 1));
    }
    if (Profile().ClanId().IsEmpty()) return SetShown(_squadJoinClanGroup, true);

    const auto& squad = Clans().LocalPlayerSquad();
    if (squad) return SetupSquadMembers(*squad);

    SetShown(_squadCreateGroup, true);
    // A negative balance counts as an empty list, so the squads stay hidden even when the clan has
    // some.
    const bool empty = BalanceNegative() || Clans().Squads().empty();
    SetShown(_squadCreateEmpty, empty);
    SetShown(_squadCreateSquadList, !empty);
    if (empty) return;
    // The rows are rebuilt from scratch, so the objects are destroyed before their handles are
    // cleared; clearing alone would leave the old rows on screen. When the list is empty the
    // method has already returned, and old rows wait in the hidden list for the next rebuild.
    for (const Ref<PreBattleSquadItem> row : _squadItems)
        if (row) Destroy(Ref<Object>(row->GetObject()));
    _squadItems.clear();
    for (const auto& clanSquad : Clans().Squads()) {
        const Ref<PreBattleSquadItem> row =
            InstantiateItem(_squadItem, _squadListContent->GetObject())->GetComponent<PreBattleSquadItem>();
        row->Setup(*clanSquad);
        _squadItems.push_back(row);
    }
}

void PreBattleScreen::SetupSquadMembers(const Clan::Squad& squad) {
    SetShown(_squadActiveGroup, true);
    const int places = App::Get<MatchManager>()->PlayersPerTeam();
    // Setup comes here often, so the rows are created on the first pass and then reused.
    if (_squadMembersList.empty())
        for (int place = 0; place < places; ++place)
            _squadMembersList.push_back(
                InstantiateItem(_squadMemberTemplate, _squadContent)->GetComponent<LoadoutSquadMember>());
    SetText(_squadMembersLabel, Format("{0}/{1}", squad.members.size(), places));
    // Places past the last member get null and are drawn as free. With 2 members and 4 places the
    // label reads 2/4, rows 0 and 1 show members, and rows 2 and 3 get null. The last argument
    // marks place 0, the leader's.
    for (int place = 0; place < std::ssize(_squadMembersList); ++place) {
        const bool taken = place < std::ssize(squad.members);
        _squadMembersList[place]->Setup(taken ? &squad.members[place] : nullptr, place == 0);
    }
    UpdateSquadMembersStatus();
}

void PreBattleScreen::UpdateSquadMembersStatus() {
    const auto& squad = Clans().LocalPlayerSquad();
    if (!squad) return;
    // Stops at the shorter of the two lists, since there may be fewer members than rows.
    for (int place = 0; place < std::ssize(_squadMembersList) && place < std::ssize(squad->members); ++place)
        // The leader searches when ready, whatever the server lists.
        _squadMembersList[place]->SetReadyStatus(place == 0 ? Ready : squad->members[place].status);
}

bool PreBattleScreen::IsSquadLeader() const {
    if (!App::IsValid()) return false;
    const auto& squad = Clans().LocalPlayerSquad();
    // The emptiness test must come before front(), which is undefined on an empty list.
    return squad && !squad->members.empty() && squad->members.front().publicId == Profile().PublicId();
}

bool PreBattleScreen::IsSquadFollower() const {
    const auto& squad = Clans().LocalPlayerSquad();
    // A squad object with an empty id does not count as being in a squad.
    return squad && !squad->squadId.IsEmpty() && !IsSquadLeader();
}

bool PreBattleScreen::ShowSquadNotReadyWarning() const {
    if (!App::IsValid()) return false;
    const auto& squad = Clans().LocalPlayerSquad();
    // A squad of one has nobody to wait for. A follower gets no warning either, since the leader
    // starts the search.
    if (!squad || squad->squadId.IsEmpty() || squad->members.size() < 2 || !IsSquadLeader()) return false;
    // Starts at the second member, because the leader's press is itself the sign of being ready.
    // With a leader, one ready member and one idle member the result is true; a status other than
    // idle does not cause the warning.
    return std::any_of(squad->members.begin() + 1, squad->members.end(),
                       [](const Clan::SquadMember& member) { return member.status == LoadoutSquadMember::Idle; });
}

// Sets the label and the press by the player's own status. A ready member gets no handler, so
// pressing does nothing; an idle one gets SetReady and the highlight. The mode then follows the
// squad's match type and cannot be changed here.
void PreBattleScreen::SetupMemberBattleButton(const Clan::Squad& squad) {
    const Clan::SquadMember* own = OwnEntry(squad);
    const std::string status = own ? own->status : std::string{};
    if (status == Ready) {
        SetText(_battleButtonLabel, Text::ToUpper(_waitingSquadLeaderKey->GetLocalized()));
    } else if (status == LoadoutSquadMember::Idle) {
        SetText(_battleButtonLabel, Text::ToUpper(_playerReadyKey->GetLocalized()));
        _battleButton->onClick.Add(this, &PreBattleScreen::SetReady);
        SetShown(_battleButtonHighlightContainer, true);
        if (const Ref<TweenPosition> sweep = _battleButtonHighlightTweenPosition.As<TweenPosition>()) {
            const Ref<LayoutRect> container = _battleButtonHighlightContainer->GetComponent<LayoutRect>();
            // The sweep ends 20 units before the container's width: a width of 300 gives 280. The
            // width is read on each pass, so the end point follows the current layout.
            sweep->to.x = (container ? container->Size().x : 0) - HighlightInset;
        }
        if (_battleButtonHighlightTweenScale) _battleButtonHighlightTweenScale->SetEnabled(true);
    } else {
        SetText(_battleButtonLabel, _waitingSquadLeaderKey->GetLocalized());
    }
    _changeModeButton->SetInteractable(false);
    const Ref<GameModeData> selected = _gameModes->SelectedMode();
    // The mode is switched just when it differs from the squad's. Repeated passes with the same
    // type therefore do not call the selection methods again.
    if (squad.matchType == GameType::Casual && (!selected || selected->GetGameType() != GameType::Casual)) {
        _gameModes->SetMode(GameType::Casual);
        _gameModes->CasualSelected();
    } else if (squad.matchType == GameType::Ranked && (!selected || selected->GetGameType() != GameType::Ranked)) {
        _gameModes->SetMode(GameType::Ranked);
        _gameModes->RankedSelected();
    }
    SetupGameModeInfo(_gameModes->SelectedMode());
}

void PreBattleScreen::SetPendingSquadRequest(bool pending) {
    _pendingSquadRequest = pending;
    SetShown(_squadLoadingGroup, pending);
}

// A negative balance gets an error popup, while a player without a clan gets no reaction.
void PreBattleScreen::CreateSquad() {
    if (BalanceNegative()) {
        PopupManager::Instance()->ShowScreen<ErrorPopup>()->Setup(_refundError->GetLocalized(),
                                                                  _refundCannotJoinSquad->GetLocalized());
        return;
    }
    if (!Profile().ClanId().IsEmpty()) StartRoutine(CreateSquadTask());
}

Routine PreBattleScreen::CreateSquadTask() {
    // A second press during the wait ends here. The flag is raised before the request is sent, so
    // there is no gap in which two could start.
    if (_pendingSquadRequest) co_return;
    SetPendingSquadRequest(true);
    const Ref<GameModeData> mode = _gameModes->SelectedMode();
    // Without a selected mode the squad is created as casual. The result is not read here; the
    // squad events that ClanManager raises bring the panel up to date through Setup.
    const auto request =
        App::MetagameClient()->CreateSquad(Profile().ClanId(), mode ? mode->GetGameType() : GameType::Casual);
    co_await request;
    SetPendingSquadRequest(false);
}

void PreBattleScreen::LeaveSquad() {
    if (!Profile().ClanId().IsEmpty() && Clans().LocalPlayerSquad()) StartRoutine(LeaveSquadTask());
}

Routine PreBattleScreen::LeaveSquadTask() {
    if (_pendingSquadRequest) co_return;
    SetPendingSquadRequest(true);
    // Relies on LeaveSquad having checked that there is a squad, since the pointer is dereferenced
    // here.
    const auto request = App::MetagameClient()->LeaveSquad(Clans().LocalPlayerSquad()->squadId);
    co_await request;
    SetPendingSquadRequest(false);
}

void PreBattleScreen::JoinClan() {
    App::GetAppStateManager()->GoToState(AppState::Clan);
}

void PreBattleScreen::ShowSquadsTip() {
    PopupManager::Instance()->ShowScreen<InfoPopup>()->Setup(_squadsInfoPopup);
}

void PreBattleScreen::SetReady() {
    StartRoutine(SetReadyRoutine());
}

// The server answers with the updated squad, which is stored before the rows are redrawn, because
// they read their status from it. On a fault or an empty result the old status stays and the
// player can press again.
Routine PreBattleScreen::SetReadyRoutine() {
    const auto request = App::MetagameClient()->SetSquadMemberReady();
    co_await request;
    if (request->IsFaulted() || !request->Result()) co_return;
    Clans().SetLocalPlayerSquad(request->Result());
    UpdateSquadMembersStatus();
}

void PreBattleScreen::SetOnlinePlayers() {
    // Stopping the earlier routine keeps two of them from changing the label in turn when status
    // events come in quick succession.
    _onlinePlayersRoutine.Stop();
    _onlinePlayersRoutine = StartRoutine(SetOnlinePlayersRoutine());
}

void PreBattleScreen::UpdatePlayerStatus(const Clan::PlayerStatusResponse&) {
    // Status events can arrive while the screen is disabled, and those need no new count; Setup
    // counts again when the screen is next entered.
    if (Enabled()) SetOnlinePlayers();
}

// Hides the count first, so each early return leaves it hidden. Members already loaded are counted
// at once; otherwise the clan's info is fetched and stored before counting.
Routine PreBattleScreen::SetOnlinePlayersRoutine() {
    SetShown(_playersOnlineContent, false);
    if (!App::IsValid() || !App::PrivateUser() || Profile().ClanId().IsEmpty()) co_return;
    if (!Clans().ClanMembers().empty()) co_return ShowOnlinePlayersCount();
    const auto request = Clans().GetClanInfoTask();
    co_await request;
    if (request->IsFaulted()) co_return;
    Clans().FillClanInfo(request->Result());
    ShowOnlinePlayersCount();
}

void PreBattleScreen::ShowOnlinePlayersCount() {
    const int online = Clans().ClanMembersOnlineCount();
    // With fewer than two members online, the content stays hidden as the routine left it.
    if (online < 2) return;
    SetShown(_playersOnlineContent, true);
    SetText(_playersOnlineLabel, ToText(online) + " " + Text::ToUpper(_membersOnlineKey->GetLocalized()));
}

// Handles a battle given to a squad. After the redraw it goes on only if the battle is for the
// player's own squad and the player is ready in it; a battle of another squad in the clan just
// refreshes the panel.
void PreBattleScreen::UpdateSquadOnList(const HandlerResponses::FindMatchResponse& response) {
    Setup();
    const auto& squad = Clans().LocalPlayerSquad();
    if (!squad || response.squadId != squad->squadId) return;
    const Clan::SquadMember* own = OwnEntry(*squad);
    if (!own || own->status != Ready) return;
    // The player may be on another screen when the battle is announced, so the state is switched
    // before the room is handed over.
    App::GetAppStateManager()->GoToState(AppState::PreBattle);
    OnReceiveRoom(response);
}
