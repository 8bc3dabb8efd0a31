/*
 * Shows one clan's page with its ordered members, and lets the player join, leave, edit or message
 * that clan. Open stores the profile, fills the labels, builds the member list and then has the
 * recycling list ask this page for rows. The buttons follow from comparing the shown clan with the
 * player's own, and OnFrame keeps the message cooldown running. Join and Leave wait for the server
 * before changing the local player, then go back. The row class also serves the chest list, so its
 * Setup overloads undo one another's changes.
 */
#include "social/clans/ClanWindow.h"

#include "app/App.h"
#include "base/ScopeExit.h"
#include "core/utils/TextFormats.h"
#include "data/GameData.h"
#include "data/user/PrivateProfile.h"
#include "engine/ui/Button.h"
#include "presentation/shell/ClanBadge.h"
#include "presentation/shell/MessagePopups.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "progression/LeagueBadgeController.h"
#include "server/api/MetagameHandlerClient.h"
#include "social/clans/ClanItems.h"
#include "social/clans/ClanRules.h"
#include "social/clans/CreateClan.h"

#include <algorithm>

using namespace Engine;
using Clan::PlayerStatus;

DESCRIBE(ClanMemberItem,
         FIELDS(_selfHighlight, _backGround, _position, _colorOnline, _colorOffline, _colorIngame, _rank, _name,
                _clanMembership, _leagueBadge, _trophies, _noPrizeWarning, _playerStatus, _onlineText, _offlineText,
                _ingameText, _statusIndicator, _member, _participatingHeader, _notParticipatingHeader, _button),
         METHODS(OpenProfile))
DESCRIBE(ClanWindow,
         FIELDS(_panel, _clanName, _clanBadge, _clanScore, _description, _minimumTrophies, _clanType, _clanTypeOpen,
                _clanTypeClosed, _clanTypeInviteOnly, _country, _membersCount, _listItem, _list, _settingsButton,
                _messageButton, _messageCooldown, _messageCooldownKey, _leaveButton, _joinButton,
                _confirmLeaveClanTitleKey, _confirmLeaveClanBodyKey),
         METHODS(SettingsButton, LeaveClanConfirmation, LeaveClan, JoinClan, MessageClan))

std::string ClanTypeText(const Clan::ClanProfile& clan, const Ref<LocalizationKey>& open,
                         const Ref<LocalizationKey>& closed, const Ref<LocalizationKey>& inviteOnly) {
    // Stays null when the type matches no case or its key is not assigned, and the result is then
    // an empty text.
    Ref<LocalizationKey> key;
    switch (clan.GetClanType()) {
    case Clan::ClanType::Open: key = open; break;
    case Clan::ClanType::Closed: key = closed; break;
    case Clan::ClanType::InviteOnly: key = inviteOnly; break;
    }
    return key ? key->GetLocalized() : "";
}

std::vector<Clan::Membership> OrderedMembers(const Clan::ClanProfile& clan) {
    std::vector<Clan::Membership> members = clan.roster;
    // Has to come first: the lookup and the sort below both dereference the player.
    std::erase_if(members, [](const Clan::Membership& member) { return !member.player; });
    const auto listed = [&](UniqueId id) {
        return std::ranges::any_of(members,
                                   [&](const Clan::Membership& member) { return member.player->publicId == id; });
    };
    // The roster may lack the owner, who would otherwise be missing from the page.
    if (clan.owner && !listed(clan.owner->publicId)) members.push_back({Seniority::commander, clan.owner});
    // Stable, so members with equal trophies keep their roster order: 1200 (A), 1500 (B), 1200 (C)
    // becomes B, A, C. An owner added above comes after roster members with the same trophies.
    std::ranges::stable_sort(members, std::greater(),
                             [](const Clan::Membership& member) { return member.player->elo; });
    return members;
}

// ---- Rows ----

void ClanMemberItem::Highlight(UniqueId publicId) {
    // With no signed-in player, no row counts as the player's own.
    const bool self = App::PrivateUser() && App::PrivateUser()->PublicId() == publicId;
    SetShown(_selfHighlight, self);
    SetShown(_backGround, !self);
    // OpenProfile raises this id, so a row has to pass through here before its button is of use.
    _playerPublicId = publicId;
}

// The membership must have a player; OrderedMembers drops those without one. Rows are reused, so
// the headings and the prize warning that another Setup may have shown are hidden again here.
void ClanMemberItem::Setup(const Clan::Membership& membership, int position) {
    const Clan::Player& player = *membership.player;
    SetShown(_member, true);
    SetShown(_participatingHeader, false);
    SetShown(_notParticipatingHeader, false);
    SetShown(_noPrizeWarning, false);
    if (_button) _button->SetInteractable(true);
    SetNumber(_position, position);
    // The rank comes from the server: one without a picture shows none.
    const auto& ranks = App::GetGameData().RankingSprites();
    // With 10 pictures, ranks 0 to 9 are known, while -1 and 10 are not and leave the picture
    // hidden.
    const bool known = player.rank >= 0 && player.rank < std::ssize(ranks);
    SetSprite(_rank, known ? ranks[player.rank] : nullptr);
    SetShown(_rank, known);
    SetText(_name, player.name);
    const Ref<LocalizationKey> title = App::GetGameData().GetClanMembershipLocalization(membership.level);
    SetText(_clanMembership, title ? title->GetLocalized() : "");
    if (_leagueBadge) _leagueBadge->UpdateBadge(player.league);
    SetNumber(_trophies, player.elo);
    Highlight(player.publicId);
    SetStatus(player.status, player.lastLogin);
}

void ClanMemberItem::Setup(const std::string& name, int kills, int position, UniqueId publicId) {
    SetShown(_member, true);
    SetShown(_participatingHeader, false);
    SetShown(_notParticipatingHeader, false);
    if (_button) _button->SetInteractable(true);
    SetNumber(_position, position);
    SetText(_name, name);
    // The trophies label doubles as the kill count in the chest list.
    SetNumber(_trophies, kills);
    Highlight(publicId);
    // A single kill is enough to hide the warning; zero shows it.
    SetShown(_noPrizeWarning, kills < 1);
    // A contribution tells kills alone: no rank, seniority or presence.
    SetShown(_rank, false);
    SetText(_clanMembership, "");
    SetText(_playerStatus, "");
    SetShown(_statusIndicator, false);
}

void ClanMemberItem::Setup(bool participatingHeader, bool notParticipatingHeader) {
    SetShown(_member, false);
    SetShown(_participatingHeader, participatingHeader);
    SetShown(_notParticipatingHeader, notParticipatingHeader);
    // A reused row still holds the id of the member it last showed, so a heading's button is
    // switched off to keep it from opening that profile.
    if (_button) _button->SetInteractable(!participatingHeader && !notParticipatingHeader);
}

void ClanMemberItem::SetStatus(PlayerStatus status, DateTime lastLogin) {
    std::string text;
    Color color;
    switch (status) {
    case PlayerStatus::online:
        text = _onlineText->GetLocalized();
        color = _colorOnline;
        break;
    case PlayerStatus::ingame:
        text = _ingameText->GetLocalized();
        color = _colorIngame;
        break;
    case PlayerStatus::offline: {
        const DateTime now = App::UtcNow();
        // The minimum date stands for no known login, and a login later than this clock's time
        // would give a negative span. Both fall back to the plain offline text.
        const bool seen = lastLogin != DateTime::MinValue() && lastLogin <= now;
        text = seen ? Utils::FormatTimeSpanShorter(now - lastLogin) : _offlineText->GetLocalized();
        color = _colorOffline;
        break;
    }
    // A status outside the known ones leaves early, before the indicator is coloured and shown.
    default:
        SetText(_playerStatus, "");
        SetShown(_statusIndicator, false);
        return;
    }
    SetText(_playerStatus, text);
    if (_playerStatus) _playerStatus->SetColor(color);
    if (_statusIndicator) _statusIndicator->SetColor(color);
    // Needed because an earlier use of this row may have hidden the indicator.
    SetShown(_statusIndicator, true);
}

// ---- The page ----

void ClanWindow::Open(std::shared_ptr<Clan::ClanProfile> clan) {
    // The profile must not be null: it is dereferenced at once, and the buttons and Join read it
    // later.
    _clan = std::move(clan);
    const Clan::ClanProfile& shown = *_clan;
    SetText(_clanName, shown.name);
    SetText(_description, shown.metadata.description);
    _clanBadge->Setup(shown.metadata.badge);
    SetNumber(_clanScore, shown.metadata.elo);
    SetNumber(_minimumTrophies, shown.metadata.requiredElo);
    SetText(_clanType, ClanTypeText(shown, _clanTypeOpen, _clanTypeClosed, _clanTypeInviteOnly));
    SetText(_country, ClanRules::CountryName(shown.metadata.country));
    SetText(_membersCount, ClanRules::MemberCount(shown.membershipCount));
    // Has to be ready before the reload below, since the list asks this page for its row count and
    // rows.
    _members = OrderedMembers(shown);

    SetShown(_panel, true);
    _list->SetSource(Ref<IListSource>(this));
    _list->Reload(0);
    ShowButtons();
}

void ClanWindow::Close() {
    SetShown(_panel, false);
}

// Decides whether the join button is offered. Trophies and rank equal to the minimum are enough,
// but the member count must be below the maximum: with a limit of 50, a clan of 49 has room and
// one of 50 does not. A player who is already in a clan has to leave it first.
bool ClanWindow::MayJoin() const {
    const auto player = App::PrivateUser();
    const auto& rules = ClanRules::Rules();
    return player->ClanId().IsEmpty() && player->Trophies() >= _clan->metadata.requiredElo &&
           _clan->GetClanType() == Clan::ClanType::Open && _clan->membershipCount < rules.maxMembers &&
           player->Rank() >= rules.minRankToJoinClan;
}

void ClanWindow::ShowButtons() {
    const auto player = App::PrivateUser();
    const bool own = _clan->publicId == player->ClanId();
    // Relies on the seniority values being in ascending order, so that commanders pass as well as
    // vice-commanders.
    const bool commands = own && player->ClanLevel() >= Seniority::viceCommander;
    SetShown(_joinButton, !own && MayJoin());
    SetShown(_leaveButton, own);
    SetShown(_settingsButton, commands);
    SetShown(_messageButton, commands);
    // Without the message button there is nothing to count down, and clearing the flag makes
    // OnFrame return at once.
    if (commands)
        RefreshMessageButton();
    else
        _isInclanMessageCooldown = false;
}

// Reads the time from the preferences again, so it also picks up a message sent since the page was
// opened.
void ClanWindow::RefreshMessageButton() {
    _lastSentMessageDate = ClanRules::LastMessageSent();
    _isInclanMessageCooldown = ClanRules::CooldownLeft(_lastSentMessageDate, App::UtcNow()) > 0;
    if (_messageButton) _messageButton->SetInteractable(!_isInclanMessageCooldown);
    ShowCooldown();
}

// Expects the flag to have been updated just before; it decides whether the label is visible,
// while the time left merely supplies its text.
void ClanWindow::ShowCooldown() {
    const double left = ClanRules::CooldownLeft(_lastSentMessageDate, App::UtcNow());
    SetShown(_messageCooldown, _isInclanMessageCooldown);
    if (_isInclanMessageCooldown)
        SetText(_messageCooldown,
                _messageCooldownKey->GetLocalized(Utils::FormatTimeSpanShorter(TimeSpan::FromSeconds(left))));
}

void ClanWindow::OnFrame() {
    // The frame in which the cooldown runs out still goes on, enabling the button and hiding the
    // label. Later frames stop here.
    if (!_isInclanMessageCooldown) return;
    _isInclanMessageCooldown = ClanRules::CooldownLeft(_lastSentMessageDate, App::UtcNow()) > 0;
    if (_messageButton) _messageButton->SetInteractable(!_isInclanMessageCooldown);
    ShowCooldown();
}

int ClanWindow::GetNumberOfCells(RecyclingList&) {
    return static_cast<int>(_members.size());
}

float ClanWindow::GetCellViewSize(RecyclingList&, int) {
    // Measured on the row template, so all rows get the same height.
    return Require(LayoutRect::On(_listItem->GetObject())).WantedSize(Axis::Vertical);
}

Ref<ListCell> ClanWindow::GetCellView(RecyclingList& list, int dataIndex, int) {
    const Ref<ClanMemberItem> row = list.TakeCell(_listItem);
    // Positions shown to the player start at 1, so index 0 is shown as 1.
    row->Setup(_members.at(dataIndex), dataIndex + 1);
    row->GetObject().SetLocalScale(Vector3::One);
    row->GetObject().SetActive(true);
    row->EventProfileSelected.AddOnce(this, &ClanWindow::ProfileSelected);
    return row;
}

void ClanWindow::SettingsButton() {
    // Goes back before the editor opens; in the other order, Back would act on the editor.
    PopupManager::Instance()->Back();
    PopupManager::Instance()->ShowScreen<CreateClan>()->SetUp(_clan);
}

void ClanWindow::LeaveClanConfirmation() {
    // The page may be gone by the time the player confirms, so the callback checks its reference
    // before leaving the clan.
    PopupManager::Instance()->ShowScreen<ConfirmationPopup>()->Setup(
        _confirmLeaveClanTitleKey->GetLocalized(), _confirmLeaveClanBodyKey->GetLocalized(), true, [self = Ref(this)] {
            if (self) self->LeaveClan();
        });
}

void ClanWindow::LeaveClan() {
    StartRoutine(Leave());
}

void ClanWindow::JoinClan() {
    StartRoutine(Join());
}

void ClanWindow::MessageClan() {
    // The leading :: picks the popup class, since this method's own name hides it here.
    PopupManager::Instance()->ShowScreen<::MessageClan>();
}

Routine ClanWindow::Leave() {
    const auto request = App::MetagameClient()->LeaveClan();
    co_await request;
    // The local player leaves the clan after the server has accepted it; a failed request keeps
    // the membership. Back follows in both cases.
    if (!request->IsFaulted()) App::PrivateUser()->LeaveClan();
    PopupManager::Instance()->Back();
}

Routine ClanWindow::Join() {
    const auto request = App::MetagameClient()->JoinClan(_clan->publicId);
    co_await request;
    // A valid answer may still carry no clan, and then the player's record stays as it was.
    if (request->Valid() && request->Result()->clan) {
        const std::shared_ptr<Clan::ClanProfile> joined = request->Result()->clan;
        const auto player = App::PrivateUser();
        player->SetClanId(joined->publicId);
        player->SetClanName(joined->name);
        // A newcomer starts at the member level, whatever level was stored from an earlier clan.
        player->SetClanLevel(Seniority::member);
        player->SetClanBadge(joined->metadata.badge);
        player->SetClanTrophies(joined->metadata.elo);
        _clan = joined;
        // Called after the fields above are set, so that it works with the new clan's values.
        player->UpdateClan();
    }
    PopupManager::Instance()->Back();
}
