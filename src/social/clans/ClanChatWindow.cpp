/*
 * Runs the clan screen: one window with a clan, a search and a chest tab, which also passes squad
 * events on to the clan room. SelectTab picks the panels and calls the tab's setup, while
 * _currentTab decides what the recycling lists get from their shared cell callbacks. Clan data
 * arrives through ClanInfoRoutine, which fills the header, the members and then the chest;
 * _clanNeedUpdating marks that data as stale. OnFrame drives the message cooldown and the chest
 * countdown, and a countdown that has run out fetches the clan again.
 */
#include "social/clans/ClanChatWindow.h"

#include "app/App.h"
#include "base/Log.h"
#include "base/ScopeExit.h"
#include "core/AppStateManager.h"
#include "core/utils/TextFormats.h"
#include "data/EventHub.h"
#include "data/GameData.h"
#include "data/items/ChestData.h"
#include "data/items/ChestDataItem.h"
#include "data/rewards/Reward.h"
#include "data/user/PrivateProfile.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "presentation/audio/MenuAudioPlayer.h"
#include "presentation/shell/ClanBadge.h"
#include "presentation/shell/MessagePopups.h"
#include "presentation/shell/NotificationManager.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "server/api/MetagameHandlerClient.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/InventoryEvents.h"
#include "social/ClanManager.h"
#include "social/clans/ClanItems.h"
#include "social/clans/ClanRules.h"
#include "social/clans/ClanWindow.h"
#include "social/clans/CreateClan.h"
#include "social/clans/IClanSquadRows.h"
#include "social/clans/ProfileAndClanPopUp.h"
#include "ui/home/MenuNavigation.h"

using namespace Engine;
using Constants::AppState;

// The OPTIONAL fields may be empty: SquadRows searches the scenes when _messagesController is not
// set, and CreatedSquad shows no banner unless all three notification texts are there.
DESCRIBE(ClanTabButton)
DESCRIBE(SearchClanItem, FIELDS(_name, _membersCount, _trophies, _clanBadge), METHODS(OpenClan))
DESCRIBE(ClanChatWindow,
         FIELDS(_clanPanel, _searchPanel, _chestPanel, _loadingPanel, _noClanPanel, _lockedPanel, _needToJoinClanLabel,
                _minLevel, _minLevelKey, _listTabButtonsSelected, _listTabButtonsNotSelected, _memberList, _searchList,
                _chestList, _listItemMember, _chestContributionMembers, _listItem),
         FIELDS(_clanName, _clanTrophies, _clanBadge, _description, _minimumTrophies, _clanType, _clanTypeOpen,
                _clanTypeClosed, _clanTypeInviteOnly, _country, _membersCount, _clanInfo, _memberListObject,
                _settingsButton, _leaveButton, _messageButton, _messageCooldown, _messageCooldownKey,
                _confirmLeaveClanTitleKey, _confirmLeaveClanBodyKey, _searchField, _newClanSearchPanel),
         FIELDS(_chestContributionPanel, _chestWaitingPanel, _chestRewardPanel, _currentContributionSlider,
                _currentContribution, _chestLevel, _totalContribution, _chestLevelKey, _totalKillsKey, _endsIn,
                _startsIn, _endsInObject, _startsInObject, _resultsLabel, _currentresultsKey, _lastResultsKey,
                _noPrizeWarning, _openChestButton, _clanChestData, _chestLevelInClanWindow, _chestLevelInLastClanWindow,
                _chestContributionInClanWindow, _chestCurrentContributionSliderInClanWindow, _chestEndsInClanWindow,
                _chestStartsInClanWindow, _chestEndsInClanWindowObject, _chestStartsInClanWindowObject,
                _chestRewardTitleKey, _chestRewardKey, _joinSquadErrorTitle, _joinSquadErrorDescription),
         OPTIONAL(_messagesController, _squadNotificationTitleKey, _squadNotificationMessageKey,
                  _squadNotificationActionLabel),
         METHODS(GoBack, ShowScreen, OpenProfile, GetClanInfo, ViewClanInfo, SettingsButton, LeaveClan, MessageClan,
                 SearchClanButton, SearchClan, CreateClan, ShowChestInfo, OpenChest))

namespace {

// Counted in UTF-16 units, not letters: "ab" is too short, while "a" plus one emoji outside the
// basic plane makes 1 + 2 = 3 and is searched for.
constexpr int MinSearchLength = 3;

void ButtonSound() {
    if (MenuAudioPlayer::IsValid()) MenuAudioPlayer::Instance()->ButtonGeneral();
}

float RowHeight(const Ref<ListCell>& row) {
    return Require(LayoutRect::On(row->GetObject())).WantedSize(Axis::Vertical);
}

std::shared_ptr<User::PrivateProfile> Player() {
    return App::PrivateUser();
}

} // namespace

void ClanTabButton::Selected(bool selected) {
    GetObject().SetActive(!selected);
}

void SearchClanItem::Setup(const HandlerResponses::SerachClansResponse::Clan& clan) {
    _clanId = clan.id;
    SetText(_name, clan.name);
    SetNumber(_trophies, clan.elo);
    SetText(_membersCount, ClanRules::MemberCount(clan.membershipCount));
    _clanBadge->Setup(clan.badge);
}

void SearchClanItem::OpenClan() {
    if (EventClanSelected.HasHandlers()) EventClanSelected.Raise(_clanId);
}

// ---- The window ----

void ClanChatWindow::Init() {
    WindowBase::Init();
    // Makes the first visit to the clan tab fetch the clan, since SetUpClanChat does so only when
    // this is set.
    _clanNeedUpdating = true;
    SetShown(_loadingPanel, true);
    const Ref<EventHub> hub = App::GetEventHub();
    // The hub's ClanChanged gets two handlers when there is a clan manager: Refresh picks the tab
    // again, and ClanChanged reloads the clan data.
    hub->ClanChanged.Add(this, &ClanChatWindow::Refresh);
    if (const Ref<ClanManager> clans = App::GetClanManager()) {
        clans->EventJoinedSquad.Add(this, &ClanChatWindow::JoinedSquad);
        clans->EventLeftSquad.Add(this, &ClanChatWindow::LeftSquad);
        clans->EventSquadBattle.Add(this, &ClanChatWindow::FoundSquadMatch);
        clans->EventSquadCreated.Add(this, &ClanChatWindow::CreatedSquad);
        clans->EventSquadChangedGameMode.Add(this, &ClanChatWindow::ChangeSquadMode);
        clans->EventRemoveSquad.Add(this, &ClanChatWindow::RemoveSquad);
        clans->EventClanChanged.Add(this, &ClanChatWindow::UpdateClanNext);
        clans->EventPlayerStatusChanged.Add(this, &ClanChatWindow::UpdatePlayerStatus);
        hub->ClanChanged.Add(this, &ClanChatWindow::ClanChanged);
    }
    _searchedClans.clear();
    _searchList->SetSource(Ref<IListSource>(this));
}

void ClanChatWindow::Finish() {
    WindowBase::Finish();
    // At shutdown the App may be gone before this window, and then there is nothing left to detach
    // from.
    if (!App::IsValid()) return;
    if (const Ref<ClanManager> clans = App::GetClanManager()) {
        clans->EventJoinedSquad.RemoveAll(this);
        clans->EventLeftSquad.RemoveAll(this);
        clans->EventSquadBattle.RemoveAll(this);
        clans->EventSquadCreated.RemoveAll(this);
        clans->EventSquadChangedGameMode.RemoveAll(this);
        clans->EventRemoveSquad.RemoveAll(this);
        clans->EventClanChanged.RemoveAll(this);
        clans->EventPlayerStatusChanged.RemoveAll(this);
    }
    App::GetEventHub()->ClanChanged.RemoveAll(this);
}

// Loops over a copy of the list, so a change to the manager's squads while CreatedSquad runs
// cannot upset the iteration.
void ClanChatWindow::OnStarted() {
    // The squads known before the screen was first shown are announced as if they had just been made.
    if (const Ref<ClanManager> clans = App::GetClanManager())
        for (const auto& squad : std::vector(clans->Squads())) CreatedSquad(squad);
}

void ClanChatWindow::Show() {
    WindowBase::Show();
    Refresh();
}

// While the window is disabled only the mark is left; the next Show calls Refresh, which then
// finds it.
void ClanChatWindow::RefreshState() {
    _clanNeedUpdating = true;
    if (Enabled()) Refresh();
}

void ClanChatWindow::Refresh() {
    // Must come first, since it may set _clanNeedUpdating, which SetUpClanChat reads while the tab
    // is being selected.
    CheckRefreshChest();
    SelectTab(InClan() ? ClanTabs::Clan : ClanTabs::Search);
}

bool ClanChatWindow::InClan() const {
    return ClanRules::InClan();
}

bool ClanChatWindow::RankAllowed() const {
    return ClanRules::RankAllowsClans();
}

void ClanChatWindow::SelectTab(ClanTabs tab) {
    // Set before the setup calls, because a reloaded list calls back into GetNumberOfCells and the
    // other cell methods, which go by _currentTab.
    _currentTab = tab;
    // The clan and chest panels need both a clan and the rank; the search panel needs the rank
    // alone, so that a player without a clan can use it.
    const bool locked = !InClan() || !RankAllowed();
    switch (tab) {
    case ClanTabs::Chest:
        SetShown(_clanPanel, false);
        SetShown(_searchPanel, false);
        SetShown(_chestPanel, !locked);
        SetUpClanChest();
        break;
    case ClanTabs::Search:
        SetShown(_clanPanel, false);
        SetShown(_searchPanel, RankAllowed());
        SetShown(_chestPanel, false);
        SetUpSearch();
        break;
    case ClanTabs::Clan:
        SetShown(_clanPanel, !locked);
        SetShown(_searchPanel, false);
        SetShown(_chestPanel, false);
        SetUpClanChat();
        break;
    }
    SetTabButtons(tab);
}

// Selected(true) hides a button. The first list holds the buttons seen while their tab is open,
// the second those seen while it is not. With Clan open, the Clan button of the first list gets
// false and shows, and that of the second gets true and hides.
void ClanChatWindow::SetTabButtons(ClanTabs tab) {
    for (const Ref<ClanTabButton>& button : _listTabButtonsSelected) button->Selected(button->Category() != tab);
    for (const Ref<ClanTabButton>& button : _listTabButtonsNotSelected) button->Selected(button->Category() == tab);
}

void ClanChatWindow::GoBack() {
    App::GetAppStateManager()->GoToPreviousState();
}

void ClanChatWindow::ShowScreen() {
    App::GetAppStateManager()->GoToState(AppState::Clan);
}

void ClanChatWindow::OpenProfile(UniqueId publicId) {
    PopupManager::Instance()->ShowScreen<ProfileAndClanPopUp>()->ShowProfile(publicId);
}

// The rule counts ranks from 0 and the label from 1, so a stored 4 is shown as 5.
void ClanChatWindow::ShowLockLabel() {
    SetText(_minLevel, Text::ToUpper(_minLevelKey->GetLocalized(ClanRules::Rules().minRankToCreateClan + 1)));
}

// Rank decides between the two notes: with enough rank the player is told to join a clan,
// otherwise the locked panel shows.
void ClanChatWindow::ShowNoClan(bool hideLoading) {
    SetShown(_noClanPanel, true);
    SetShown(_needToJoinClanLabel, RankAllowed());
    SetShown(_lockedPanel, !RankAllowed());
    ShowLockLabel();
    if (hideLoading) SetShown(_loadingPanel, false);
}

// On the clan screen the change is taken in at once; elsewhere it is only marked, which saves a
// request until the clan tab is next set up.
void ClanChatWindow::UpdateClanNext() {
    if (App::GetAppStateManager()->CurrentState() == AppState::Clan) return ClanChanged();
    _clanNeedUpdating = true;
}

void ClanChatWindow::ClanChanged() {
    if (InClan()) return GetClanInfo();
    if (_currentTab == ClanTabs::Clan) ShowNoClan(false);
}

void ClanChatWindow::ReloadList(const Ref<RecyclingList>& list) {
    list->SetSource(Ref<IListSource>(this));
    if (list->GetScrollView()) list->Reload(0);
}

// The lists share this source and the argument is ignored: the answer is for the open tab. A list
// should therefore be reloaded only while its own tab is current. Data not yet fetched counts as 0
// rows.
int ClanChatWindow::GetNumberOfCells(RecyclingList&) {
    switch (_currentTab) {
    case ClanTabs::Clan: return _members ? static_cast<int>(_members->size()) : 0;
    case ClanTabs::Search: return static_cast<int>(_searchedClans.size());
    case ClanTabs::Chest: return _chestMembers ? static_cast<int>(_chestMembers->size()) : 0;
    }
    return 0;
}

float ClanChatWindow::GetCellViewSize(RecyclingList&, int) {
    switch (_currentTab) {
    case ClanTabs::Clan: return RowHeight(_listItemMember);
    case ClanTabs::Search: return RowHeight(_listItem);
    case ClanTabs::Chest: return RowHeight(_chestContributionMembers);
    }
    return 0;
}

Ref<ListCell> ClanChatWindow::GetCellView(RecyclingList& list, int dataIndex, int) {
    Ref<ListCell> cell;
    if (_currentTab == ClanTabs::Search) {
        const Ref<SearchClanItem> row = list.TakeCell(_listItem);
        row->Setup(_searchedClans.at(dataIndex));
        row->EventClanSelected.AddOnce(this, &ClanChatWindow::SearchedClanSelected);
        cell = row;
    } else if (_currentTab == ClanTabs::Clan) {
        const Ref<ClanMemberItem> row = _memberList->TakeCell(_listItemMember);
        row->Setup(_members->at(dataIndex), dataIndex + 1);
        row->EventProfileSelected.AddOnce(this, &ClanChatWindow::SelectedProfile);
        cell = row;
    } else {
        const Ref<ClanMemberItem> row = _chestList->TakeCell(_chestContributionMembers);
        // Place numbers skip the headers. With 3 contributors, the first header is row 0, they are
        // rows 1 to 3 with places 1 to 3, the second header is row 4, and the first absent member,
        // row 5, gets place 5 - 1 = 4. Header rows carry no member, so they must be told apart
        // before item.member is used.
        const ClanChestParticipationgListItem& item = _chestMembers->at(dataIndex);
        if (item.paricipatingHeader || item.notParicipatingHeader)
            row->Setup(item.paricipatingHeader, item.notParicipatingHeader);
        else
            row->Setup(item.member->name, item.member->kills, item.participating ? dataIndex : dataIndex - 1,
                       item.member->publicId);
        row->EventProfileSelected.AddOnce(this, &ClanChatWindow::SelectedProfile);
        cell = row;
    }
    cell->GetObject().SetLocalScale(Vector3::One);
    cell->GetObject().SetActive(true);
    return cell;
}

void ClanChatWindow::OnFrame() {
    if (!InClan()) return;
    if (_isInclanMessageCooldown) TickCooldown();
    TickChestCountdown();
}

// ---- The clan tab ----

std::string ClanChatWindow::ClanTypeToString(const Clan::ClanProfile& clan) const {
    return ClanTypeText(clan, _clanTypeOpen, _clanTypeClosed, _clanTypeInviteOnly);
}

void ClanChatWindow::SetUpClanChat() {
    if (!InClan()) {
        ShowNoClan(true);
        SetShown(_clanInfo, false);
        SetShown(_memberListObject, false);
        return;
    }
    SetShown(_noClanPanel, false);
    // Shows what the player's own profile knows right away; FillHeader overwrites it once the full
    // clan has arrived.
    const auto player = Player();
    SetText(_clanName, player->ClanName());
    SetNumber(_clanTrophies, player->ClanTrophies());
    _clanBadge->Setup(player->ClanBadge());
    if (App::GetAppStateManager()->CurrentState() == AppState::Clan) ReloadList(_memberList);
    // The mark is cleared by ClanInfoRoutine, not here, so after a failed request the next setup
    // of the tab tries again.
    if (_clanNeedUpdating) GetClanInfo();
}

void ClanChatWindow::GetClanInfo() {
    // One fetch at a time: a call made while a reply is awaited is dropped. TickChestCountdown
    // depends on this, as it can ask on every frame.
    if (_fetchingClan) return;
    StartRoutine(ClanInfoRoutine());
}

Routine ClanChatWindow::ClanInfoRoutine() {
    _fetchingClan = true;
    // Clears the flag on the early return too; otherwise one failed request would block every
    // later fetch.
    const ScopeExit done{[this] { _fetchingClan = false; }};
    const Ref<ClanManager> clans = App::GetClanManager();
    const auto request = clans->GetClanInfoTask();
    co_await request;
    if (!request->Valid()) {
        request->Exception();
        co_return;
    }
    // The manager has to take in the reply before its profile and members are read back.
    clans->FillClanInfo(request->Result());
    _clan = clans->ClanProfile();
    SetShown(_loadingPanel, true);
    FillHeader();
    _members = clans->ClanMembers();
    const auto player = Player();
    // The player may have changed clans while the request ran. The buttons are shown and the stale
    // mark is cleared only if the reply is for the present clan.
    if (_clan->publicId == player->ClanId()) {
        SetShown(_leaveButton, true);
        // Settings and clan messages are for a vice commander and any level above; for others the
        // cooldown is not loaded here, since it acts on the message button.
        const bool commands = player->ClanLevel() >= Seniority::viceCommander;
        SetShown(_settingsButton, commands);
        SetShown(_messageButton, commands);
        if (commands) LoadCooldown();
        SetShown(_loadingPanel, false);
        _clanNeedUpdating = false;
        SetShown(_clanInfo, true);
        SetShown(_memberListObject, true);
    }
    if (_currentTab == ClanTabs::Clan) ReloadList(_memberList);
    // Comes after _members is set, since the chest list also names the members who have not
    // contributed.
    FillChest();
}

void ClanChatWindow::FillHeader() {
    SetText(_clanName, _clan->name);
    SetText(_description, _clan->metadata.description);
    _clanBadge->Setup(_clan->metadata.badge);
    SetNumber(_clanTrophies, _clan->metadata.elo);
    SetNumber(_minimumTrophies, _clan->metadata.requiredElo);
    SetText(_clanType, ClanTypeToString(*_clan));
    SetText(_country, ClanRules::CountryName(_clan->metadata.country));
    SetText(_membersCount, ClanRules::MemberCount(_clan->membershipCount));
}

// Works the state out from the date of the last message, not from a running timer, so it can be
// called afresh after a fetch or right after a message was sent.
void ClanChatWindow::LoadCooldown() {
    _lastSentMessageDate = ClanRules::LastMessageSent();
    _isInclanMessageCooldown = ClanRules::CooldownLeft(_lastSentMessageDate, App::UtcNow()) > 0;
    _messageButton->SetInteractable(!_isInclanMessageCooldown);
    SetShown(_messageCooldown, _isInclanMessageCooldown);
    if (_isInclanMessageCooldown) TickCooldown();
}

// The max keeps the label from going negative: 0.3 seconds past the end is formatted as 0. That
// same call frees the button and hides the label, and with the flag now false OnFrame stops
// calling.
void ClanChatWindow::TickCooldown() {
    const double left = ClanRules::CooldownLeft(_lastSentMessageDate, App::UtcNow());
    _isInclanMessageCooldown = left > 0;
    SetText(_messageCooldown, _messageCooldownKey->GetLocalized(
                                  Utils::FormatTimeSpanShorter(TimeSpan::FromSeconds(std::max(left, 0.0)))));
    if (_isInclanMessageCooldown) return;
    _messageButton->SetInteractable(true);
    SetShown(_messageCooldown, false);
}

void ClanChatWindow::SelectedProfile(UniqueId publicId) {
    Log::Info("Open Profile Window");
    PopupManager::Instance()->ShowScreen<ProfileAndClanPopUp>()->ShowProfile(publicId);
}

void ClanChatWindow::ViewClanInfo() {
    PopupManager::Instance()->ShowScreen<ProfileAndClanPopUp>()->ShowClan(Player()->ClanId());
}

// The fetched clan is passed on here, while CreateClan passes nullptr to the same popup. The
// leading :: is needed because inside this class the plain name means the method.
void ClanChatWindow::SettingsButton() {
    PopupManager::Instance()->Back();
    PopupManager::Instance()->ShowScreen<::CreateClan>()->SetUp(_clan);
}

// The answer may come after the window is gone, so the callback holds a Ref and tests it before
// use.
void ClanChatWindow::LeaveClan() {
    PopupManager::Instance()->ShowScreen<ConfirmationPopup>()->Setup(
        _confirmLeaveClanTitleKey->GetLocalized(), _confirmLeaveClanBodyKey->GetLocalized(), true, [self = Ref(this)] {
            if (self) self->LeaveClanConfirmation();
        });
}

void ClanChatWindow::LeaveClanConfirmation() {
    StartRoutine(LeaveRoutine());
}

Routine ClanChatWindow::LeaveRoutine() {
    const auto request = App::MetagameClient()->LeaveClan();
    co_await request;
    // The local profile leaves the clan only if the request went through; the popup closes either
    // way.
    if (!request->IsFaulted()) Player()->LeaveClan();
    PopupManager::Instance()->Back();
}

void ClanChatWindow::MessageClan() {
    _messageClan = PopupManager::Instance()->ShowScreen<::MessageClan>();
    _messageClan->EventMessageSent.AddOnce(this, &ClanChatWindow::RefreshMessageButton);
}

void ClanChatWindow::RefreshMessageButton() {
    if (_messageClan) _messageClan->EventMessageSent.Remove(this, &ClanChatWindow::RefreshMessageButton);
    LoadCooldown();
}

// The status in the argument is not used: the manager's member list is read again in full. With
// the list out of sight only the stale mark is set, and the next setup of the clan tab fetches
// everything.
void ClanChatWindow::UpdatePlayerStatus(const Clan::PlayerStatusResponse&) {
    if (_members && _memberListObject && _memberListObject->ActiveInHierarchy()) {
        _members = App::GetClanManager()->ClanMembers();
        if (_currentTab == ClanTabs::Clan) _memberList->ReloadInPlace();
        return;
    }
    _clanNeedUpdating = true;
}

// ---- The search tab ----

void ClanChatWindow::SetUpSearch() {
    // Entering the tab again replaces a suggestion request still running, so two of them never
    // compete for the list.
    _suggestClans.Stop();
    _suggestClans = StartRoutine(SuggestClans());
    SetShown(_loadingPanel, false);
    SetShown(_searchField, RankAllowed());
    SetShown(_needToJoinClanLabel, false);
    SetShown(_noClanPanel, !RankAllowed());
    SetShown(_lockedPanel, !RankAllowed());
    SetShown(_newClanSearchPanel, !InClan());
    ShowLockLabel();
}

Routine ClanChatWindow::SuggestClans() {
    return ShowFoundClans(App::MetagameClient()->GetRecommendationClans());
}

// Handles the reply to suggestions and searches alike. The result is stored even when another tab
// is open, but the list is then not reloaded, as the cell callbacks would answer for that other
// tab. An invalid reply keeps the old results.
Routine
ClanChatWindow::ShowFoundClans(Framework::TaskPtrOf<std::shared_ptr<HandlerResponses::SerachClansResponse>> request) {
    co_await request;
    if (!request->Valid()) {
        request->Exception();
        co_return;
    }
    _searchedClans = request->Result()->clans;
    if (_currentTab == ClanTabs::Search) ReloadList(_searchList);
}

void ClanChatWindow::SearchClanButton() {
    Search(_searchField->Text());
    ButtonSound();
}

void ClanChatWindow::Search(const std::string& searchTerm) {
    if (Text::Utf16Length(searchTerm) < MinSearchLength) return;
    // Without this a late reply with suggestions could replace what the player searched for.
    _suggestClans.Stop();
    StartRoutine(SearchClanTerm(searchTerm));
}

// Not a coroutine itself, so its body uses the term before returning to the caller that owns the
// string. With a co_await in here the reference could dangle.
Routine ClanChatWindow::SearchClanTerm(const std::string& searchTerm) {
    return ShowFoundClans(App::MetagameClient()->SearchClans(searchTerm));
}

void ClanChatWindow::SearchClan() {
    SelectTab(ClanTabs::Search);
    ButtonSound();
}

void ClanChatWindow::CreateClan() {
    PopupManager::Instance()->ShowScreen<::CreateClan>()->SetUp(nullptr);
    ButtonSound();
}

void ClanChatWindow::SearchedClanSelected(UniqueId clanId) {
    PopupManager::Instance()->ShowScreen<ProfileAndClanPopUp>()->ShowClan(clanId);
}

// ---- The chest tab ----

DateTime ClanChatWindow::StartContributionDateTime() const {
    return GameInfo::GameClan::ClanChest::NextStartOf(ClanRules::Rules().chest.contributionStartDay, App::UtcNow());
}

DateTime ClanChatWindow::EndContributionDateTime() const {
    return GameInfo::GameClan::ClanChest::NextStartOf(ClanRules::Rules().chest.collectRewardStartDay, App::UtcNow());
}

// A date in the past means the chest has entered another phase since the last fetch, so the clan
// is marked as stale. MinValue stands for a date not yet set and is skipped, as it would always
// count as past.
void ClanChatWindow::CheckRefreshChest() {
    const DateTime now = App::UtcNow();
    for (const DateTime date : {_contributionStartInDate, _contributionEndsInDate})
        if (date != DateTime::MinValue() && date < now) _clanNeedUpdating = true;
}

void ClanChatWindow::RefreshChest() {
    if (_loadingPanel->ActiveInHierarchy()) return;
    GetClanInfo();
}

// Builds no rows; FillChest makes them when the clan arrives, and this only loads what is there.
void ClanChatWindow::SetUpClanChest() {
    if (!InClan()) return ShowNoClan(true);
    SetShown(_noClanPanel, false);
    SetShown(_lockedPanel, false);
    SetShown(_loadingPanel, false);
    if (App::GetAppStateManager()->CurrentState() == AppState::Clan) ReloadList(_chestList);
}

// The pair of labels exists on the chest tab and in the clan window. Both must agree, because
// TickChestCountdown chooses its date by which label is visible.
void ClanChatWindow::ShowStartCountdown(bool start) {
    SetShown(_startsInObject, start);
    SetShown(_chestStartsInClanWindowObject, start);
    SetShown(_endsInObject, !start);
    SetShown(_chestEndsInClanWindowObject, !start);
}

// Works in three steps: level and progress, then the phase as this player sees it, then the rows
// of the list. A clan without a chest is drawn from a default one.
void ClanChatWindow::FillChest() {
    const Clan::ClanChest chest = _clan->clanChest.value_or(Clan::ClanChest{});
    const auto& rules = ClanRules::Rules().chest;
    const std::vector<int>& thresholds = rules.requiredKills;
    const int kills = chest.totalKills;
    const int count = static_cast<int>(thresholds.size());
    // The test for an empty table comes first and keeps thresholds[0] from being read when there
    // is none.
    SetShown(_noPrizeWarning, count == 0 || kills < thresholds[0]);
    SetText(_totalContribution, Text::ToUpper(_totalKillsKey->GetLocalized(kills)));

    // Levels count from 0, and -1 means the first threshold is not reached, hence the + 1 in the
    // texts: with 3 thresholds, -1 reads 0/3 and 2 reads 3/3.
    const int level = rules.GetLevelForKill(kills);
    _currentChestLevel = level;
    const std::string levelText = std::to_string(level + 1) + "/" + std::to_string(count);
    SetText(_chestLevelInClanWindow, levelText);
    SetText(_chestLevelInLastClanWindow, levelText);
    SetText(_chestLevel, Text::ToUpper(_chestLevelKey->GetLocalized(level + 1, count)));

    // Two thresholds are the least that work here, because count - 2 serves as an index.
    if (count >= 2) {
        // Progress is shown within the current span. With thresholds 100, 300 and 600, 40 kills at
        // level -1 give 40/100, and 150 at level 0 give 50/200. At level 2 the clamps stay on the
        // last span, so 600 kills give 300/300.
        const int lower = level == -1 ? 0 : thresholds[std::min(count - 2, level)];
        const int upper = thresholds[std::min(count - 1, level + 1)];
        const int span = upper - lower, progress = kills - lower;
        const std::string progressText = std::to_string(progress) + "/" + std::to_string(span);
        SetText(_currentContribution, progressText);
        SetText(_chestContributionInClanWindow, progressText);
        for (const Ref<Slider>& slider : {_currentContributionSlider, _chestCurrentContributionSliderInClanWindow}) {
            slider->SetRange(0, static_cast<float>(span));
            slider->SetValue(static_cast<float>(progress));
        }
    }

    const UniqueId self = Player()->PublicId();
    const auto own = std::ranges::find(chest.members, self, &Clan::ClanChestMember::publicId);
    const bool present = own != chest.members.end();
    // Sorted as a copy, because own points into chest.members and is still used below. Most kills
    // come first, and the stable sort leaves members with equal kills in the order received.
    std::vector<Clan::ClanChestMember> contributors = chest.members;
    std::ranges::stable_sort(contributors, std::greater(), &Clan::ClanChestMember::kills);

    const int day = App::UtcNow().DayOfWeek();
    // Half-open: with start day 1 and collect day 6, days 1 to 5 are for contributing, while 0 and
    // 6 are not.
    const bool contributing = day >= rules.contributionStartDay && day < rules.collectRewardStartDay;
    if (present && contributing) {
        SetShown(_openChestButton, false);
        ShowStartCountdown(false);
        _contributionEndsInDate = EndContributionDateTime();
        SetText(_resultsLabel, Text::ToUpper(_currentresultsKey->GetLocalized()));
        SetShown(_chestContributionPanel, true);
        SetShown(_chestWaitingPanel, false);
        SetShown(_chestRewardPanel, false);
    } else if (present) {
        // Outside the contributing days, a player with an entry gets either the reward panel with
        // its button or the waiting panel, never both.
        const bool collect = own->canCollectReward;
        SetShown(_openChestButton, collect);
        ShowStartCountdown(true);
        _contributionStartInDate = StartContributionDateTime();
        SetText(_resultsLabel, _lastResultsKey->GetLocalized());
        SetShown(_chestContributionPanel, false);
        SetShown(_chestWaitingPanel, !collect);
        SetShown(_chestRewardPanel, collect);
    } else {
        // Without an entry there is no reward to collect, so the waiting panel shows whatever the
        // day.
        SetShown(_openChestButton, false);
        ShowStartCountdown(true);
        _contributionStartInDate = StartContributionDateTime();
        SetText(_resultsLabel, Text::ToUpper(_lastResultsKey->GetLocalized()));
        SetShown(_chestContributionPanel, false);
        SetShown(_chestWaitingPanel, true);
        SetShown(_chestRewardPanel, false);
    }

    // From here on the list counts as loaded. If nobody has contributed it stays empty, and the
    // absent members are not listed either.
    _chestMembers.emplace();
    if (!contributors.empty()) {
        _chestMembers->push_back({nullptr, false, true, false});
        for (const Clan::ClanChestMember& member : contributors)
            _chestMembers->push_back({std::make_shared<Clan::ClanChestMember>(member), true, false, false});
        std::vector<ClanChestParticipationgListItem> absent;
        // Members without a chest entry are listed with 0 kills, in the order of the member list.
        // Their header is added only if there are some.
        for (const Clan::Membership& member : _members.value_or(std::vector<Clan::Membership>{}))
            if (std::ranges::find(chest.members, member.player->publicId, &Clan::ClanChestMember::publicId) ==
                chest.members.end())
                absent.push_back({std::make_shared<Clan::ClanChestMember>(
                                      Clan::ClanChestMember{member.player->publicId, member.player->name, 0, false}),
                                  false, false, false});
        if (!absent.empty()) {
            _chestMembers->push_back({nullptr, false, false, true});
            _chestMembers->insert(_chestMembers->end(), absent.begin(), absent.end());
        }
    }
    if (_chestList->GetObject().ActiveInHierarchy() && _currentTab == ClanTabs::Chest) ReloadList(_chestList);
}

// The visible label decides which date runs, and its twin in the other place gets the same text.
// With none visible it returns early, before a date that was never chosen is compared.
void ClanChatWindow::TickChestCountdown() {
    const auto shown = [](const Ref<Label>& label) { return label && label->GetObject().ActiveInHierarchy(); };
    DateTime date;
    if (shown(_startsIn) || shown(_chestStartsInClanWindow)) {
        date = _contributionStartInDate;
        const std::string text = Utils::FormatTimeSpanShorter(date - App::UtcNow());
        SetText(_startsIn, text);
        SetText(_chestStartsInClanWindow, text);
    } else if (shown(_endsIn) || shown(_chestEndsInClanWindow)) {
        date = _contributionEndsInDate;
        const std::string text = Utils::FormatTimeSpanShorter(date - App::UtcNow());
        SetText(_endsIn, text);
        SetText(_chestEndsInClanWindow, text);
    } else {
        return;
    }
    // This repeats on each frame until new data brings a later date; the guards in RefreshChest
    // and GetClanInfo keep it to one request at a time.
    if (date < App::UtcNow()) RefreshChest();
}

std::shared_ptr<ChestDataItem> ClanChatWindow::ChestItem() const {
    auto item = std::make_shared<ChestDataItem>(_clanChestData);
    // Before the first threshold the level is -1, which the chest item gets as 0; level 2 stays 2.
    item->level = std::max(0, _currentChestLevel);
    return item;
}

void ClanChatWindow::ShowChestInfo() {
    const auto item = ChestItem();
    PopupManager::Instance()->ShowScreen<InfoPopup>()->Setup(
        item->Title(), _chestRewardKey->GetLocalized(item->Items().minSoft, item->Items().maxSoft));
}

void ClanChatWindow::OpenChest() {
    StartRoutine(OpenClanChest());
}

Routine ClanChatWindow::OpenClanChest() {
    const auto request = App::MetagameClient()->OpenClanChest();
    co_await request;
    if (!request->Valid()) {
        request->Exception();
        co_return;
    }
    const Analytics::CurrencyScope contexts("OpenChest");
    const auto item = ChestItem();
    // The reply may carry no reward, hence the test before the profile is credited.
    const std::shared_ptr<Reward> reward = request->Result()->reward;
    Analytics::OpenChest(*item, reward.get());
    MenuNavigation::ShowChestOpening(reward, item);
    if (reward) Player()->ApplyRewards(reward->Rewards());

    // The clan is not fetched again here, so the player's own row and the panels are brought up to
    // date by hand: the reward is marked as taken and the countdown turns to the next start.
    if (_chestMembers)
        for (ClanChestParticipationgListItem& row : *_chestMembers)
            if (row.member && row.member->publicId == Player()->PublicId()) {
                row.member->canCollectReward = false;
                SetShown(_openChestButton, false);
                _contributionStartInDate = StartContributionDateTime();
                ShowStartCountdown(true);
                SetText(_resultsLabel, _lastResultsKey->GetLocalized());
            }
    SetShown(_chestContributionPanel, false);
    SetShown(_chestWaitingPanel, true);
    SetShown(_chestRewardPanel, false);
}

// ---- Squads ----

IClanSquadRows* ClanChatWindow::SquadRows() const {
    // The clan room's controller lives with the chat, in another part of the menu.
    if (!_messagesController)
        for (const Ref<Component>& any : Scenes::FindComponents<Component>(Inactive::Include))
            if (any && dynamic_cast<IClanSquadRows*>(any.operator->())) {
                const_cast<ClanChatWindow*>(this)->_messagesController = any;
                break;
            }
    return _messagesController ? dynamic_cast<IClanSquadRows*>(_messagesController.operator->()) : nullptr;
}

void ClanChatWindow::CreatedSquad(const std::shared_ptr<Clan::Squad>& squad) {
    // The members.front() used for the banner text relies on this check.
    if (!squad || squad->members.empty()) return;
    if (IClanSquadRows* rows = SquadRows()) rows->AddSquadMessageToClan(squad);
    // Squads that include the player get a row but no banner.
    if (squad->HasMember(Player()->PublicId())) return;
    const Ref<NotificationManager> notices = NotificationManager::Instance();
    if (!notices || !_squadNotificationTitleKey || !_squadNotificationMessageKey || !_squadNotificationActionLabel)
        return;
    auto banner = std::make_shared<NotificationManager::ActionInfo>(
        _squadNotificationTitleKey->GetLocalized(),
        _squadNotificationMessageKey->GetLocalized(squad->members.front().name),
        _squadNotificationActionLabel->GetLocalized(), [self = Ref(this), squad] {
            if (self) self->JoinSquad(squad);
        });
    // The player may join it from the chat or the battle screen before the banner has had its turn, or while it shows.
    banner->StillWanted = [id = squad->squadId] {
        const Ref<ClanManager> clans = App::GetClanManager();
        // The banner stays wanted while the player has no squad or a different one; only
        // membership of this very squad withdraws it.
        return !clans || !clans->LocalPlayerSquad() || clans->LocalPlayerSquad()->squadId != id;
    };
    notices->ShowNotification(std::move(banner));
}

void ClanChatWindow::JoinedSquad(std::shared_ptr<Clan::Squad> squad) {
    if (IClanSquadRows* rows = SquadRows()) rows->UpdateSquadMessageToClan(std::move(squad));
}

// When the last member leaves, the squad arrives here empty and its row goes; otherwise the row is
// updated with those who remain.
void ClanChatWindow::LeftSquad(const std::shared_ptr<Clan::Squad>& squad) {
    IClanSquadRows* rows = SquadRows();
    if (!rows) return;
    if (!squad->members.empty()) return rows->UpdateSquadMessageToClan(squad);
    rows->RemoveSquadMessageToClan(squad->squadId);
}

void ClanChatWindow::ChangeSquadMode(std::shared_ptr<Clan::Squad> squad) {
    if (IClanSquadRows* rows = SquadRows()) rows->UpdateSquadMessageToClan(std::move(squad));
}

void ClanChatWindow::FoundSquadMatch(const HandlerResponses::FindMatchResponse& match) {
    // A match without a squad id concerns no row. With one, the row is removed, since that squad
    // is off to battle.
    if (match.squadId.IsEmpty()) return;
    if (IClanSquadRows* rows = SquadRows()) rows->RemoveSquadMessageToClan(match.squadId);
}

void ClanChatWindow::RemoveSquad(UniqueId squadId) {
    if (IClanSquadRows* rows = SquadRows()) rows->RemoveSquadMessageToClan(squadId);
}

// Runs from the banner's action, possibly after the player has joined this same squad another way.
// Being in a different squad does not stop the request here.
void ClanChatWindow::JoinSquad(const std::shared_ptr<Clan::Squad>& squad) {
    const auto& local = App::GetClanManager()->LocalPlayerSquad();
    if (local && local->squadId == squad->squadId) return;
    StartRoutine(JoinSquadRoutine(squad->squadId));
}

// Takes the id by value, since the routine outlives the call that started it. Only the one error
// tested below opens the popup.
Routine ClanChatWindow::JoinSquadRoutine(UniqueId squadId) {
    const auto request = App::MetagameClient()->JoinSquad(squadId);
    co_await request;
    if (request->IsFaulted() && request->ErrorMessage() == "ZRV-500")
        PopupManager::Instance()->ShowScreen<ErrorPopup>()->Setup(_joinSquadErrorTitle->GetLocalized(),
                                                                  _joinSquadErrorDescription->GetLocalized());
}
