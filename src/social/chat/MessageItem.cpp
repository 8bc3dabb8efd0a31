/*
 * Draws one row of the chat and the options menu that belongs to it. SetUp takes a record, cleans
 * its texts in place, hides the backgrounds left by the row's last use, and then lays the row out
 * as a squad, a notice or a message. A tap on another player's normal message opens the menu and
 * disables the row's button; a menu entry or a press outside closes the menu and gives the button
 * back. The profile and report entries raise events that carry the record's data.
 */
#include "social/chat/MessageItem.h"

#include "app/App.h"
#include "base/Text.h"
#include "core/localization/LocalizationManager.h"
#include "data/GameData.h"
#include "data/user/PrivateProfile.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "presentation/shell/ClanBadge.h"
#include "presentation/shell/UiKit.h"
#include "server/api/ClanRecords.h"
#include "social/ClanManager.h"
#include "social/chat/ChatMessages.h"

using namespace Engine;
using Kind = Chat::ChatMessageObject::ChatMessageType;

DESCRIBE(MessageCell, FIELDS(_item))
DESCRIBE(MessageItemOptions, FIELDS(_item, _playerName, _rect))
DESCRIBE(MessageItem::SquadMemberUI, FIELDS(memberName, waiting, on, off))
DESCRIBE(MessageItem,
         FIELDS(_name, _date, _clanName, _message, _noClanKey, _rank, _clanBadge, _playerInfo, _bgOwnPlayer,
                _bgOtherPlayer, _bgSquad, _bgOtherPositive, _bgOtherNegative, _messageGlow, _defaultOwnTextColor),
         FIELDS(_defaultOtherTextColor, _positiveTextColor, _negativeTextColor, _optionsMenu, _messageRect,
                _askToJoinPanel, _squadPanel, _joinSquad, _leaveSquad, _squadMembers),
         METHODS(MessageClicked, OpenProfileClicked, ReportClicked, DisableButton, EnableButton, JoinSquadClicked,
                 LeaveSquadClicked))

namespace {

constexpr float ButtonDelaySeconds = 0.3f, ClanNameAlpha = 0.5f;
// An outsider sees the join button at three members and no longer at four.
constexpr size_t MaxSquadMembers = 4;
/// Where a notice's text and a message's text lie in the row.
constexpr Insets NoticeArea{52, 8, 52, 8}, MessageArea{28, 52, 28, 10};
/// Above the members' places, which start 70 units down.
constexpr Insets SquadTitleArea{40, 14, 40, MessageItem::SquadHeight - 66};

// The positive and negative kinds do not overlap, and a kind in neither list is drawn as a neutral
// notice.
bool IsPositive(Kind type) {
    return type == Kind::ClanOwnershipTransferred || type == Kind::MembershipCreated ||
           type == Kind::MembershipApproved || type == Kind::MemberPromoted;
}

bool IsNegative(Kind type) {
    return type == Kind::ClanOwnerLeft || type == Kind::MembershipDenied || type == Kind::MemberDemoted ||
           type == Kind::MemberLeft;
}

// No space takes the place of a line feed: the two lines "ab" and "cd" become "abcd".
std::string WithoutLineFeeds(std::string_view text) {
    return Text::Replace(text, "\n", "");
}

UniqueId LocalPlayer() {
    const auto profile = App::PrivateUser();
    return profile ? profile->PublicId() : UniqueId::Empty;
}

std::string DateText(DateTime timestamp) {
    // A peer's message may come without a time; the first day of year one is no date to show.
    if (timestamp == DateTime::MinValue()) return {};
    // Both times are made local before their days are compared. A message from 23:50 shows its
    // date at 00:10, though it is only twenty minutes old.
    const DateTime local = timestamp.ToLocalTime(), today = App::UtcNow().ToLocalTime();
    const std::string& language = Vexlo::Modules::LocalizationManager::CurrentLanguage();
    // The 7th of March reads 03/07 in these languages and 07/03 in the others.
    const bool monthFirst = language == "en" || language == "zh-CN" || language == "zh-TW";
    return local.Date() == today.Date() ? local.ToString("HH:mm") : local.ToString(monthFirst ? "MM/dd" : "dd/MM");
}

} // namespace

void MessageItemOptions::Open(const std::string& playerName) {
    _playerName->SetText(playerName);
    // The button stays off while the menu is open. A menu entry turns it on again at once, a press
    // outside only after a delay.
    _item->DisableButton();
    GetObject().SetActive(true);
}

void MessageItemOptions::OnFrame() {
    for (const Touch& touch : Input::TouchesOrMouse()) CheckIfUserClickedOutside(touch.position);
}

void MessageItemOptions::CheckIfUserClickedOutside(Vector2 point) {
    // Once one touch has closed the menu, a second one in the same frame ends here, so the delayed
    // enabling is not started twice.
    if (!GetObject().ActiveSelf() || InsideCorners(*_rect, point)) return;
    GetObject().SetActive(false);
    _item->EnableButton();
}

bool MessageItemOptions::InsideCorners(const LayoutRect& rect, Vector2 position) const {
    const Rect bounds = rect.ScreenBounds();
    // The comparisons are strict, so a press exactly on the edge counts as outside.
    return position.x > bounds.Min().x && position.x < bounds.Max().x && position.y > bounds.Min().y &&
           position.y < bounds.Max().y;
}

bool MessageItem::IsOwn() const {
    return _messageInfo->requestorPublicID == LocalPlayer();
}

// The same record can come here again when its row returns to view. Cleaning it a second time
// changes nothing, as its line feeds are gone and its length fits.
void MessageItem::SetUp(const std::shared_ptr<MessageInfo>& info) {
    _messageButton = GetObject().GetComponent<Button>();
    _messageInfo = info;
    for (const auto& background : {_bgOwnPlayer, _bgOtherPlayer, _bgSquad, _bgOtherPositive, _bgOtherNegative})
        background->SetActive(false);

    // The row writes its clean text back, so that a report carries what was shown.
    info->playerName = WithoutLineFeeds(info->playerName);
    // Line feeds go before the length is measured, so they use up none of the limit. The chat
    // screen measures the row's height on text treated in the same order.
    info->message = WithoutLineFeeds(info->message);
    // The limit is in UTF-16 units, so most emoji count as two.
    if (Text::Utf16Length(info->message) > MaxLength) info->message = Text::Utf16Prefix(info->message, MaxLength);
    _name->SetText(info->playerName);
    _message->SetText(info->message);

    _date->SetText(DateText(info->timestamp));

    // Only the game's own texts may carry markup: a notice's names come from another player.
    _message->SetMarkup(false);

    const auto& ranks = App::GetGameData().RankingSprites();
    // The rank is an index into the sprites: with ten of them, 0 to 9 show an image, while -1 and
    // 10 hide it.
    const bool knownRank = info->rank >= 0 && info->rank < std::ssize(ranks);
    _rank->GetObject().SetActive(knownRank);
    if (knownRank) _rank->SetSprite(ranks[info->rank]);

    _askToJoinPanel->SetActive(info->showDialog);
    _squadPanel->SetActive(info->squad != nullptr);
    if (info->squad) ShowSquad();

    _clanName->SetColor((IsOwn() ? _defaultOwnTextColor : _defaultOtherTextColor).WithAlpha(ClanNameAlpha));
    ShowClan();

    // The squad is tested before the kind, so a record with a squad gets this layout whatever its
    // type says.
    if (info->squad) {
        // The bottom inset is 260 - 66 = 194, which ends the title 66 units down, 4 above the
        // members' places.
        _messageRect->FillParent(SquadTitleArea);
        _playerInfo->SetActive(false);
        _date->GetObject().SetActive(false);
        _bgSquad->SetActive(true);
        _message->SetColor(_defaultOtherTextColor);
        _message->SetAlign(Alignment::Center);
    } else if (info->type != static_cast<int>(Kind::Normal)) {
        LayOutNotice();
    } else {
        LayOutMessage(IsOwn());
    }
    // A recycled row may still have its menu open and its button off from the record it showed
    // before.
    _optionsMenu->GetObject().SetActive(false);
    _messageButton->SetInteractable(true);
}

void MessageItem::ShowSquad() {
    const Clan::Squad& squad = *_messageInfo->squad;
    // Places fill from the front: with two members and four places, the first two show names and
    // the last two show the waiting label. Each part is switched both ways, because the row may
    // have shown another squad before.
    for (size_t slot = 0; slot < _squadMembers.size(); ++slot) {
        const SquadMemberUI& place = _squadMembers[slot];
        const bool taken = slot < squad.members.size();
        place.waiting->GetObject().SetActive(!taken);
        place.memberName->GetObject().SetActive(taken);
        if (taken) place.memberName->SetText(squad.members[slot].name);
        place.on->SetActive(taken);
        place.off->SetActive(!taken);
    }
    const bool member = squad.HasMember(LocalPlayer());
    _leaveSquad->GetObject().SetActive(member);
    _leaveSquad->SetInteractable(true);
    // A member sees only the leave button and an outsider only the join button; an outsider to a
    // full squad sees neither.
    _joinSquad->GetObject().SetActive(!member && squad.members.size() < MaxSquadMembers);
    SetJoinButtonInteractable(true);
}

void MessageItem::SetJoinButtonInteractable(bool interactable) {
    const auto clans = App::GetClanManager();
    // A request to enable is refused while the local player has a squad; a request to disable
    // takes effect regardless.
    _joinSquad->SetInteractable(interactable && !(clans && clans->LocalPlayerSquad()));
}

void MessageItem::SetLeaveButtonInteractable(bool interactable) {
    _leaveSquad->SetInteractable(interactable);
}

void MessageItem::ShowClan() {
    const MessageInfo& info = *_messageInfo;
    // The chat screen sets this flag for the clan tab, where the line shows the sender's title in
    // place of the clan's name.
    if (info.hideClanInfo) {
        _clanBadge->GetObject().SetActive(true);
        _clanBadge->Setup(info.icon);
        // A seniority outside the range from member to commander takes the nearer end before the
        // title is looked up, and the record keeps the corrected value.
        _messageInfo->seniority =
            static_cast<Seniority>(std::clamp(static_cast<int>(info.seniority), static_cast<int>(Seniority::member),
                                              static_cast<int>(Seniority::commander)));
        const auto title = App::GetGameData().GetClanMembershipLocalization(_messageInfo->seniority);
        _clanName->SetText(title ? title->GetLocalized() : std::string());
    } else if (info.legionName) {
        _clanName->SetText(*info.legionName);
        _clanBadge->GetObject().SetActive(true);
        _clanBadge->Setup(info.icon);
    } else {
        _clanName->SetText(_noClanKey->GetLocalized());
        _clanBadge->Setup(nullptr);
        _clanBadge->GetObject().SetActive(true);
    }
    _clanName->GetObject().SetActive(true);
}

void MessageItem::LayOutNotice() {
    _messageRect->FillParent(NoticeArea);
    _playerInfo->SetActive(false);
    _date->GetObject().SetActive(false);
    _messageGlow->SetActive(false);
    const auto type = static_cast<Kind>(_messageInfo->type);
    if (IsNegative(type)) {
        _bgOtherNegative->SetActive(true);
        _message->SetColor(_negativeTextColor);
        _message->SetAlign(Alignment::Left);
    } else if (IsPositive(type)) {
        _bgOtherPositive->SetActive(true);
        _message->SetColor(_positiveTextColor);
        _message->SetAlign(Alignment::Right);
    } else {
        // A neutral notice has no background of its own; SetUp has already hidden them all.
        _message->SetColor(_defaultOtherTextColor);
        _message->SetAlign(Alignment::Center);
    }
}

void MessageItem::LayOutMessage(bool own) {
    _messageRect->FillParent(MessageArea);
    _playerInfo->SetActive(true);
    _date->GetObject().SetActive(true);
    (own ? _bgOwnPlayer : _bgOtherPlayer)->SetActive(true);
    // The glow is set for both cases, since a recycled row may have shown the other one.
    _messageGlow->SetActive(own);
    const Color color = own ? _defaultOwnTextColor : _defaultOtherTextColor;
    _name->SetColor(color);
    _date->SetColor(color.WithAlpha(ClanNameAlpha));
    _message->SetColor(color);
    _message->SetAlign(own ? Alignment::Right : Alignment::Left);
}

void MessageItem::MessageClicked() {
    // Squads, notices and the player's own messages open no menu, so the profile and report
    // entries deal with another player's normal message.
    if (!_messageInfo || _messageInfo->squad || IsOwn() || _messageInfo->type != static_cast<int>(Kind::Normal)) return;
    _optionsMenu->Open(_messageInfo->playerName);
}

void MessageItem::OpenProfileClicked() {
    _optionsMenu->GetObject().SetActive(false);
    _messageButton->SetInteractable(true);
    EventOpenProfile.Raise(_messageInfo->requestorPublicID);
}

void MessageItem::ReportClicked() {
    _optionsMenu->GetObject().SetActive(false);
    _messageButton->SetInteractable(true);
    EventReportClicked.Raise(_messageInfo->requestorPublicID, _messageInfo->message, _messageInfo->timestamp);
}

void MessageItem::DisableButton() {
    _messageButton->SetInteractable(false);
}

void MessageItem::EnableButton() {
    StartRoutine(EnableButtonDelay());
}

Routine MessageItem::EnableButtonDelay() {
    // The button is still off when the closing press is handled, so that press cannot also count
    // as a click on the row.
    co_await Seconds{ButtonDelaySeconds};
    _messageButton->SetInteractable(true);
}
