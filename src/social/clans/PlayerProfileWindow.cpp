/*
 * Shows a player's profile, the signed-in player's or someone else's, with rank, clan, seasons,
 * statistics and loadouts, plus an inbox tab for the own one. Open stores the profile in _profile
 * and runs the Show methods, which read that shared record and repaint their own part. Promoting,
 * demoting and kicking run as routines that ask the server first and, once it agrees, change the
 * same record, repaint and raise ClanDirty. IsOwn decides which tabs and buttons appear. Open must
 * come first, because the methods it calls dereference _profile.
 */
#include "social/clans/PlayerProfileWindow.h"

#include "app/App.h"
#include "base/ScopeExit.h"
#include "core/AppStateManager.h"
#include "core/utils/TextFormats.h"
#include "data/EventHub.h"
#include "data/GameCatalog.h"
#include "data/GameData.h"
#include "data/LeagueData.h"
#include "data/user/PrivateProfile.h"
#include "data/user/PublicProfile.h"
#include "engine/assets/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "presentation/shell/ClanBadge.h"
#include "presentation/shell/MessagePopups.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "progression/LeagueBadgeController.h"
#include "server/api/ClanRecords.h"
#include "server/api/MetagameHandlerClient.h"
#include "social/clans/ClanRules.h"
#include "social/clans/InboxController.h"
#include "social/clans/SetNamePopup.h"
#include "ui/loadout/LoadoutMenuItem.h"

using namespace Engine;

DESCRIBE(TabPlayerProfile)
DESCRIBE(PlayerProfileWindow,
         FIELDS(_panel, _scrollRect, _profilePanel, _playerName, _editName, _reachMinLvlClanLabel, _currentRank,
                _nextRank, _playerScore, _scoreSlider, _clanName, _clanRank, _noClanKey, _reachMinLvlClanKey,
                _newPlayerNick, _confirmKickClanMemberTitleKey, _confirmKickClanMemberBodyKey, _kickKey, _promoteKey,
                _demoteKey, _mailboxFull, _inviteSent, _reachTrophiesKey, _clanBadge, _trophies, _leagueBadge,
                _leagueLabel, _visit, _find, _invite, _promote, _demote, _kick),
         FIELDS(_leaguePanel, _leaguePanelTransform, _currentSeasonPanel, _blockedCurrentSeasonPanel,
                _reachTrophiesPart1, _reachTrophiesImage, _reachTrophiesPart2, _playMatchToStartSeasonPanel,
                _lastSeasonPanel, _bestSeasonPanel, _smallHeight, _bigHeight, _reachTrophies, _seasonHighest,
                _currentSeasonEndsIn, _lastSeasonTrophies, _bestSeasonTrophies, _currentSeasonLeagueBadge,
                _lastSeasonLeagueBadge, _bestSeasonLeagueBadge, _statsPanel, _killsStat, _deathsStat, _matchesStat,
                _scoreStat, _victoriesStat, _losesStat, _loadoutPanel, _tab1Text, _tab2Text, _tab2, _loadoutItems,
                _tab1Toggle, _tab2Toggle, _playerLevelPanel, _tabsPanel, _inboxPanel, _inboxAlertIcon, _inboxController,
                _viewportTransform, _ownViewportTop, _otherViewportTop, _listTabButtonsSelected,
                _listTabButtonsNotSelected),
         METHODS(VisitClan, FindClan, EditName, InvitePlayer, PromotePlayer, DemotePlayer, KickPlayer, SetLoadoouts1,
                 SetLoadoouts4))

namespace {

// Holds 1 while the inbox has something unseen; SelectTab sets it to 0 when the inbox is opened.
constexpr const char* PendingInboxKey = "PendingInboxMessage";
// Counted from zero, so the page whose label begins with 4 starts at index 3.
constexpr int SecondPageStart = 3;

// Gives the highest-numbered league whose requirement is met. With requirements 0, 400 and 800,
// 500 trophies give league 1. Entries without info are skipped, and if none fits the result is 0.
int LeagueOf(int trophies) {
    const auto& leagues = GameCatalog::Get().Leagues();
    int found = 0;
    for (int number = 0; number < std::ssize(leagues); ++number)
        if (leagues[number] && leagues[number]->HasInfo() && leagues[number]->Info().requiredElo <= trophies)
            found = number;
    return found;
}

int SeasonThreshold() {
    const auto& leagues = GameCatalog::Get().Leagues();
    const int start = GameCatalog::Rules().global.seasonResetStartLeague;
    // A start league outside the table or without info gives the threshold 0, so a recorded season
    // with 0 trophies already counts as reached.
    if (start < 0 || start >= std::ssize(leagues) || !leagues[start]->HasInfo()) return 0;
    return leagues[start]->Info().requiredElo;
}

void Show(const Ref<Button>& button, bool shown) {
    SetShown(button, shown);
}

} // namespace

// Works in reverse: true switches the object off and false switches it on. SelectTab passes its
// conditions to suit.
void TabPlayerProfile::Selected(bool selected) {
    GetObject().SetActive(!selected);
}

void PlayerProfileWindow::OnCreated() {
    App::GetEventHub()->NickNameChanged.Add(this, &PlayerProfileWindow::NickChanged);
}

void PlayerProfileWindow::OnDestroyed() {
    // At shutdown the App may be gone before this window, and then there is no hub left to
    // unsubscribe from.
    if (App::IsValid()) App::GetEventHub()->NickNameChanged.Remove(this, &PlayerProfileWindow::NickChanged);
}

void PlayerProfileWindow::OnEnabled() {
    if (_scrollRect) _scrollRect->SetNormalizedPosition(1);
}

bool PlayerProfileWindow::IsOwn() const {
    return _profile && App::PrivateUser() && _profile->publicId == App::PrivateUser()->PublicId();
}

void PlayerProfileWindow::Open(std::shared_ptr<User::PublicProfile> profile, bool isProfileTab) {
    _profile = std::move(profile);
    SetText(_playerName, _profile->nickname.empty() ? _newPlayerNick->GetLocalized() : _profile->nickname);
    ShowRank();
    // All six start hidden, because ShowClanActions mostly switches on what applies; without this,
    // buttons from the previously opened profile would remain.
    for (const Ref<Button>& button : {_invite, _promote, _demote, _kick, _visit, _find}) Show(button, false);
    ShowClan();
    SetNumber(_trophies, _profile->trophies);
    if (_leagueBadge) _leagueBadge->UpdateBadge(_profile->league);
    const auto& leagues = GameCatalog::Get().Leagues();
    SetText(_leagueLabel, _profile->league >= 0 && _profile->league < std::ssize(leagues) && leagues[_profile->league]
                              ? leagues[_profile->league]->Title()
                              : "");
    ShowClanActions();
    ShowSeasons();
    ShowStatistics();
    ShowLoadouts();

    SetShown(_panel, true);
    SetShown(_tabsPanel, IsOwn());
    SetShown(_editName, IsOwn());
    if (_viewportTransform) {
        // The tab bar shows only on the own profile, so the top edge of the viewport differs
        // between the two cases; x is kept.
        const Vector2 offset = _viewportTransform->UpperRightOffset();
        _viewportTransform->SetUpperRightOffset({offset.x, IsOwn() ? _ownViewportTop : _otherViewportTop});
    }
    // Has to follow ShowSeasons and ShowLoadouts: they show their panels whatever the tab, and the
    // inbox tab must hide them again.
    SelectTab(isProfileTab ? ProfileTab::Profile : ProfileTab::Inbox);
    _inboxController->Setup();
    _inboxController->EventVisitClan.AddOnce(this, &PlayerProfileWindow::InviteVisitClan);
}

void PlayerProfileWindow::Close() {
    SetShown(_panel, false);
}

void PlayerProfileWindow::ShowRank() {
    const auto& ranks = GameCatalog::Rules().player.ranks;
    const auto& sprites = App::GetGameData().RankingSprites();
    const int rank = _profile->rank;
    const auto sprite = [&](int index) { return index >= 0 && index < std::ssize(sprites) ? sprites[index] : nullptr; };
    SetSprite(_currentRank, sprite(rank));
    const int current = rank >= 0 && rank < std::ssize(ranks) ? ranks[rank].score : 0;
    // Ranks count from zero, so with three ranks, rank 2 is the top one. The test also keeps
    // ranks[rank + 1] below from reading past the end of the table. At the top the bar is simply
    // full and the text has no target.
    const bool top = std::ssize(ranks) <= rank + 1;
    if (top) {
        SetSprite(_nextRank, nullptr);
        _scoreSlider->SetRange(0, 1);
        _scoreSlider->SetValue(1);
        SetText(_playerScore, Utils::FormatNumberGrouped(_profile->score - current));
        return;
    }
    const int next = ranks[rank + 1].score;
    SetSprite(_nextRank, sprite(rank + 1));
    // The slider works with total scores, the text with progress inside the rank. If the ranks
    // start at 100 and 250, a score of 160 puts the slider at 160 between 100 and 250, and the
    // text reads 60/150. The range goes first, so the value is not measured against the previous
    // profile's limits.
    _scoreSlider->SetRange(static_cast<float>(current), static_cast<float>(next));
    _scoreSlider->SetValue(static_cast<float>(_profile->score));
    // Progress within the rank over the rank's span, as the top bar counts it.
    SetText(_playerScore,
            Utils::FormatNumberGrouped(_profile->score - current) + "/" + Utils::FormatNumberGrouped(next - current));
}

void PlayerProfileWindow::ShowClan() {
    _clanId = _profile->clanId;
    const auto& rules = ClanRules::Rules();
    if (_clanId.IsEmpty()) {
        const bool hint = IsOwn() && App::PrivateUser()->Rank() < rules.minRankToCreateClan;
        SetShown(_reachMinLvlClanLabel, hint);
        // Ranks are stored from zero but shown from one, hence the + 1: a stored minimum of 4
        // reads as 5.
        if (hint)
            SetText(_reachMinLvlClanLabel,
                    Text::ToUpper(_reachMinLvlClanKey->GetLocalized(rules.minRankToCreateClan + 1)));
        SetText(_clanName, Text::ToUpper(_noClanKey->GetLocalized()));
        SetText(_clanRank, "");
    } else {
        SetShown(_reachMinLvlClanLabel, false);
        SetText(_clanName, _profile->clanName);
        const Ref<LocalizationKey> title = App::GetGameData().GetClanMembershipLocalization(_profile->clanLevel);
        SetText(_clanRank, title ? title->GetLocalized() : "");
    }
    // The clan id decides, not the badge, so a badge left over in a profile without a clan is not
    // drawn.
    _clanBadge->Setup(_clanId.IsEmpty() ? nullptr : _profile->clanBadge);
}

void PlayerProfileWindow::ShowClanActions() {
    const auto own = App::PrivateUser();
    const auto& rules = ClanRules::Rules();
    // Without a clan, the own profile offers the search once the rank allows founding one. Another
    // player can be invited if the viewer has a clan and that player's rank is high enough to
    // join.
    if (_profile->clanId.IsEmpty()) {
        if (IsOwn()) return Show(_find, own->Rank() >= rules.minRankToCreateClan);
        return Show(_invite, !own->ClanId().IsEmpty() && _profile->rank >= rules.minRankToJoinClan);
    }
    Show(_visit, true);
    // Visiting is open to everyone, but the member actions need a second person in the same clan.
    if (IsOwn() || _profile->clanId != own->ClanId()) return;
    ShowRankActions();
}

/// Who outranks whom: the same rule before and after a promotion or demotion.
void PlayerProfileWindow::ShowRankActions() {
    const auto own = App::PrivateUser();
    // The membership is tested again although ShowClanActions did so, because ChangeSeniority also
    // calls this after its request has ended. The test for an empty id keeps two players without a
    // clan from counting as clanmates.
    const bool sameClan = !_profile->clanId.IsEmpty() && _profile->clanId == own->ClanId() && !IsOwn();
    // Strictly above: equals get none of the three buttons. A plain member can be promoted or
    // kicked but not demoted, as there is no lower level to go to.
    const bool above = sameClan && own->ClanLevel() > _profile->clanLevel;
    Show(_promote, above);
    Show(_demote, above && _profile->clanLevel > Seniority::member);
    Show(_kick, above);
}

void PlayerProfileWindow::ShowSeasons() {
    SetShown(_leaguePanel, true);
    const int threshold = SeasonThreshold();
    const auto& season = _profile->seasonReset;
    // A season counts from the threshold upwards. With a threshold of 4000, a highest value of
    // 4000 opens the season panel and 3999 leaves the blocked one in place.
    const bool current = season && season->currentSeason && season->currentSeason->maxElo >= threshold;
    SetShown(_blockedCurrentSeasonPanel, !current);
    SetShown(_currentSeasonPanel, current);
    if (current) {
        SetNumber(_seasonHighest, season->currentSeason->maxElo);
        if (_currentSeasonLeagueBadge) _currentSeasonLeagueBadge->UpdateBadge(LeagueOf(season->currentSeason->maxElo));
    } else {
        const bool below = App::PrivateUser()->Trophies() < threshold;
        SetShown(_playMatchToStartSeasonPanel, !below);
        for (const Ref<SceneObject>& part : {_reachTrophiesPart1, _reachTrophiesImage, _reachTrophiesPart2})
            SetShown(part, below);
        if (below) SetText(_reachTrophies, Text::ToUpper(_reachTrophiesKey->GetLocalized(threshold)));
    }
    // Last and best season appear together, and the last one alone decides. A missing best season
    // then reads as 0.
    const bool past = season && season->lastSeason && season->lastSeason->maxElo >= threshold;
    SetShown(_lastSeasonPanel, past);
    SetShown(_bestSeasonPanel, past);
    if (past) {
        SetNumber(_lastSeasonTrophies, season->lastSeason->maxElo);
        if (_lastSeasonLeagueBadge) _lastSeasonLeagueBadge->UpdateBadge(LeagueOf(season->lastSeason->maxElo));
        const int best = season->bestSeason ? season->bestSeason->maxElo : 0;
        SetNumber(_bestSeasonTrophies, best);
        if (_bestSeasonLeagueBadge) _bestSeasonLeagueBadge->UpdateBadge(LeagueOf(best));
    }
    // The last and best season need extra room, so the panel grows only when they are shown; its
    // width stays.
    if (_leaguePanelTransform)
        _leaguePanelTransform->SetExtraSize({_leaguePanelTransform->ExtraSize().x, past ? _bigHeight : _smallHeight});
}

void PlayerProfileWindow::ShowStatistics() {
    const auto& stats = _profile->battleStats;
    SetNumber(_killsStat, stats.kills);
    SetNumber(_deathsStat, stats.deaths);
    SetNumber(_matchesStat, stats.matches);
    SetNumber(_scoreStat, _profile->score);
    SetNumber(_victoriesStat, stats.wins);
    SetNumber(_losesStat, stats.losses);
}

void PlayerProfileWindow::ShowLoadouts() {
    const int count = static_cast<int>(_profile->loadouts.size());
    SetShown(_loadoutPanel, count > 0);
    SetShown(_tab2, count > SecondPageStart);
    // The labels follow the number of loadouts: 1 gives "1", 2 gives "1-2", and 5 gives "1-3" and
    // "4-5". A ninth changes nothing, since the second label ends at 6.
    SetText(_tab1Text, count < 2 ? "1" : "1-" + std::to_string(std::min(3, count)));
    SetText(_tab2Text, count < 5 ? "4" : "4-" + std::to_string(std::min(6, count)));
    // Set silently, so that resetting the toggles does not load a page; the call at the end fills
    // the first one.
    if (_tab1Toggle) _tab1Toggle->SetIsOnSilently(true);
    if (_tab2Toggle) _tab2Toggle->SetIsOnSilently(false);
    SetLoadoouts(0);
}

void PlayerProfileWindow::SetLoadoouts(int start) {
    if (!_profile) return;
    for (int index = 0; index < std::ssize(_loadoutItems); ++index) {
        // Tiles are reused for both pages. With five loadouts and start 3, the first two tiles
        // show numbers 3 and 4, and any further tile is hidden.
        const int number = start + index;
        const bool has = number < std::ssize(_profile->loadouts);
        SetShown(_loadoutItems[index], has);
        if (has) _loadoutItems[index]->Setup(_profile->loadouts[number], number);
    }
}

void PlayerProfileWindow::SelectTab(ProfileTab tab) {
    _currentTab = tab;
    const bool inbox = tab == ProfileTab::Inbox;
    for (const Ref<SceneObject>& panel : {_profilePanel, _leaguePanel, _statsPanel}) SetShown(panel, !inbox);
    // The loadout panel has a condition of its own, or coming back from the inbox would show an
    // empty panel for a player without loadouts.
    SetShown(_loadoutPanel, !inbox && _profile && !_profile->loadouts.empty());
    SetShown(_playerLevelPanel, false);
    SetShown(_inboxPanel, inbox);
    if (inbox) {
        // The stored flag is cleared along with the icon; otherwise the icon would return on the
        // next switch to the profile tab.
        Preferences::SetInt(PendingInboxKey, 0);
        SetShown(_inboxAlertIcon, false);
        if (App::PrivateUser()) App::PrivateUser()->UpdateInbox();
    } else {
        SetShown(_inboxAlertIcon, Preferences::GetInt(PendingInboxKey, 0) == 1);
    }
    // The two button lists hold the two looks of each tab. As Selected(false) switches on, opening
    // the inbox shows the inbox button from the first list and the others from the second.
    for (const Ref<TabPlayerProfile>& button : _listTabButtonsSelected) button->Selected(tab != button->Category());
    for (const Ref<TabPlayerProfile>& button : _listTabButtonsNotSelected) button->Selected(tab == button->Category());
}

void PlayerProfileWindow::OnFrame() {
    // Runs each frame, so it stops at once while the season panel is hidden. The remaining time is
    // worked out anew each time, and a missing end date blanks the label.
    if (!_currentSeasonPanel || !_currentSeasonPanel->ActiveInHierarchy()) return;
    const auto own = App::PrivateUser();
    const auto& season = own ? own->GetSeasonReset() : nullptr;
    if (!season || !season->currentSeason || !season->currentSeason->endDate) return SetText(_currentSeasonEndsIn, "");
    SetText(_currentSeasonEndsIn, Utils::FormatTimeSpanShorter(*season->currentSeason->endDate - App::UtcNow()));
}

void PlayerProfileWindow::FindClan() {
    App::GetAppStateManager()->GoToState(Constants::AppState::Clan);
}

void PlayerProfileWindow::EditName() {
    PopupManager::Instance()->ShowScreen<SetNamePopup>();
}

void PlayerProfileWindow::NickChanged(const std::string& nick) {
    // The event reports the signed-in player's new name, so a window showing someone else must
    // ignore it.
    if (IsOwn()) SetText(_playerName, nick);
}

void PlayerProfileWindow::Feedback(const Ref<LocalizationKey>& key) {
    const std::string text = key ? key->GetLocalized() : "";
    if (!text.empty()) EventFeedback.Raise(text);
}

void PlayerProfileWindow::InvitePlayer() {
    StartRoutine(InvitePlayerTask());
}

void PlayerProfileWindow::PromotePlayer() {
    StartRoutine(PromotePlayerTask());
}

void PlayerProfileWindow::DemotePlayer() {
    StartRoutine(DemotePlayerTask());
}

void PlayerProfileWindow::KickPlayer() {
    // Nothing is sent until the player confirms. The dialog can outlast this window, so the
    // callback tests its reference before using it.
    PopupManager::Instance()->ShowScreen<ConfirmationPopup>()->Setup(_confirmKickClanMemberTitleKey->GetLocalized(),
                                                                     _confirmKickClanMemberBodyKey->GetLocalized(),
                                                                     true, [self = Ref(this)] {
                                                                         if (self) self->KickPlayerConfirmation();
                                                                     });
}

void PlayerProfileWindow::KickPlayerConfirmation() {
    StartRoutine(KickPlayerTask());
}

Routine PlayerProfileWindow::InvitePlayerTask() {
    _invite->SetInteractable(false);
    // Unlocks the button however the routine ends. It captures the button rather than the window,
    // and tests it because it may be gone after the wait.
    const ScopeExit restore{[button = _invite] {
        if (button) button->SetInteractable(true);
    }};
    const auto request = App::MetagameClient()->InviteMember(_profile->publicId);
    co_await request;
    if (!request->Valid()) co_return;
    const std::string& code = request->Result()->code;
    // A valid request can still carry a refusal, so the answer's code decides: one containing 400
    // means a full mailbox, 200 a sent invitation. Other codes give no message.
    if (code.find("400") != std::string::npos)
        Feedback(_mailboxFull);
    else if (code.find("200") != std::string::npos)
        Feedback(_inviteSent);
}

Routine PlayerProfileWindow::ChangeSeniority(bool promote) {
    const Ref<Button> button = promote ? _promote : _demote;
    button->SetInteractable(false);
    // Runs when the routine ends, after the levels below have been changed, so the buttons follow
    // the new ranks. After a failed request it restores the same buttons.
    const ScopeExit restore{[this, button] {
        ShowRankActions();
        if (button) button->SetInteractable(true);
    }};
    const auto request = App::MetagameClient()->PromoteOrDemote(_profile->publicId, promote);
    co_await request;
    if (request->IsFaulted()) co_return;
    // The new level is not read from the answer but stepped by one, which relies on the Seniority
    // values being consecutive and ordered from low to high.
    _profile->clanLevel = static_cast<Seniority>(static_cast<int>(_profile->clanLevel) + (promote ? 1 : -1));
    const Ref<LocalizationKey> title = App::GetGameData().GetClanMembershipLocalization(_profile->clanLevel);
    SetText(_clanRank, title ? title->GetLocalized() : "");
    // Raising someone to commander hands over the post, so the viewer steps down to viceCommander.
    // ShowRankActions then finds the viewer no longer above and hides all three buttons.
    if (_profile->clanLevel == Seniority::commander) App::PrivateUser()->SetClanLevel(Seniority::viceCommander);
    ClanDirty.Raise();
    Feedback(promote ? _promoteKey : _demoteKey);
}

Routine PlayerProfileWindow::KickPlayerTask() {
    _kick->SetInteractable(false);
    const ScopeExit restore{[button = _kick] {
        if (button) button->SetInteractable(true);
    }};
    const auto request = App::MetagameClient()->KickMember(_profile->publicId);
    co_await request;
    if (request->IsFaulted()) co_return;
    // The clan is cleared both in the profile and in _clanId, the window's own copy made by
    // ShowClan, so the two keep agreeing.
    _profile->clanId = UniqueId::Empty;
    _profile->clanBadge = nullptr;
    _clanId = UniqueId::Empty;
    SetText(_clanName, Text::ToUpper(_noClanKey->GetLocalized()));
    SetText(_clanRank, "");
    _clanBadge->Setup(nullptr);
    const auto own = App::PrivateUser();
    const bool hint = IsOwn() && own->Rank() < ClanRules::Rules().minRankToCreateClan;
    SetShown(_reachMinLvlClanLabel, hint);
    Show(_find, false);
    // The kicked player has no clan now, so an invitation becomes possible, provided the viewer's
    // clan level, compared as a number, reaches the minimum in the rules.
    Show(_invite, static_cast<int>(own->ClanLevel()) >= ClanRules::Rules().minRankToCreateInvitation);
    for (const Ref<Button>& button : {_promote, _demote, _kick, _visit}) Show(button, false);
    // Raised only after the profile has been updated, so listeners that look at it see the player
    // without a clan.
    ClanDirty.Raise();
    Feedback(_kickKey);
}
