#include "social/chat/MessageItem.h"

#include "app/App.h"
#include "base/Text.h"
#include "core/localization/LocalizationManager.h"
#include "data/GameData.h"
#include "data/user/PrivateProfile.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "social/ClanBadge.h"
#include "social/ClanRecords.h"
#include "social/chat/ChatMessages.h"
#include "ui/UiKit.h"

using namespace Engine;
using Kind = Chat::ChatMessageObject::ChatMessageType;

DESCRIBE(MessageCell, FIELDS(_item))
DESCRIBE(MessageItemOptions, FIELDS(_item, _playerName, _rect))
DESCRIBE(MessageItem,
         FIELDS(_name, _date, _clanName, _message, _noClanKey, _rank, _clanBadge, _playerInfo, _bgOwnPlayer,
                _bgOtherPlayer, _bgSquad, _bgOtherPositive, _bgOtherNegative, _messageGlow, _defaultOwnTextColor),
         FIELDS(_defaultOtherTextColor, _positiveTextColor, _negativeTextColor, _optionsMenu, _messageRect),
         METHODS(MessageClicked, OpenProfileClicked, ReportClicked, DisableButton, EnableButton))

namespace {

constexpr float ButtonDelaySeconds = 0.3f, ClanNameAlpha = 0.5f;
/// Where a notice's text and a message's text lie in the row.
constexpr Insets NoticeArea{40, 8, 40, 8}, MessageArea{28, 52, 28, 10};

bool IsPositive(Kind type) {
    return type == Kind::ClanOwnershipTransferred || type == Kind::MembershipCreated ||
           type == Kind::MembershipApproved || type == Kind::MemberPromoted;
}

bool IsNegative(Kind type) {
    return type == Kind::ClanOwnerLeft || type == Kind::MembershipDenied || type == Kind::MemberDemoted ||
           type == Kind::MemberLeft;
}

std::string WithoutLineFeeds(std::string_view text) {
    return Text::Replace(text, "\n", "");
}

UniqueId LocalPlayer() {
    const auto profile = App::PrivateUser();
    return profile ? profile->PublicId() : UniqueId::Empty;
}

} // namespace

void MessageItemOptions::Open(const std::string& playerName) {
    _playerName->SetText(playerName);
    _item->DisableButton();
    GetObject().SetActive(true);
}

void MessageItemOptions::OnFrame() {
    for (const Touch& touch : Input::TouchesOrMouse())
        if (!_rect->ContainsScreenPoint(touch.position)) {
            GetObject().SetActive(false);
            _item->EnableButton();
            return;
        }
}

bool MessageItem::IsOwn() const {
    return _messageInfo->requestorPublicID == LocalPlayer();
}

void MessageItem::SetUp(const std::shared_ptr<MessageInfo>& info) {
    _messageButton = GetObject().GetComponent<Button>();
    _messageInfo = info;
    for (const auto& background : {_bgOwnPlayer, _bgOtherPlayer, _bgSquad, _bgOtherPositive, _bgOtherNegative})
        background->SetActive(false);

    // The row writes its clean text back, so that a report carries what was shown.
    info->playerName = WithoutLineFeeds(info->playerName);
    info->message = WithoutLineFeeds(info->message);
    if (Text::Utf16Length(info->message) > MaxLength) info->message = Text::Utf16Prefix(info->message, MaxLength);
    _name->SetText(info->playerName);
    _message->SetText(info->message);

    const DateTime local = info->timestamp.ToLocalTime(), today = App::UtcNow().ToLocalTime();
    const std::string& language = Vexlo::Modules::LocalizationManager::CurrentLanguage();
    const bool monthFirst = language == "en" || language == "zh-CN" || language == "zh-TW";
    _date->SetText(local.Date() == today.Date() ? local.ToString("HH:mm")
                                                : local.ToString(monthFirst ? "MM/dd" : "dd/MM"));

    // Only the game's own texts may carry markup: a notice's names come from another player.
    _message->SetMarkup(false);

    const auto& ranks = App::GetGameData().RankingSprites();
    const bool knownRank = info->rank >= 0 && info->rank < std::ssize(ranks);
    _rank->GetObject().SetActive(knownRank);
    if (knownRank) _rank->SetSprite(ranks[info->rank]);

    _clanName->SetColor((IsOwn() ? _defaultOwnTextColor : _defaultOtherTextColor).WithAlpha(ClanNameAlpha));
    ShowClan();

    if (info->squad) {
        _messageRect->FillParent(NoticeArea);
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
    _optionsMenu->GetObject().SetActive(false);
    _messageButton->SetInteractable(true);
}

void MessageItem::ShowClan() {
    const MessageInfo& info = *_messageInfo;
    if (info.hideClanInfo) {
        _clanBadge->GetObject().SetActive(true);
        _clanBadge->Setup(info.icon);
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
        _message->SetColor(_defaultOtherTextColor);
        _message->SetAlign(Alignment::Center);
    }
}

void MessageItem::LayOutMessage(bool own) {
    _messageRect->FillParent(MessageArea);
    _playerInfo->SetActive(true);
    _date->GetObject().SetActive(true);
    (own ? _bgOwnPlayer : _bgOtherPlayer)->SetActive(true);
    _messageGlow->SetActive(own);
    const Color color = own ? _defaultOwnTextColor : _defaultOtherTextColor;
    _name->SetColor(color);
    _date->SetColor(color.WithAlpha(ClanNameAlpha));
    _message->SetColor(color);
    _message->SetAlign(own ? Alignment::Right : Alignment::Left);
}

void MessageItem::MessageClicked() {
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
    co_await Seconds{ButtonDelaySeconds};
    _messageButton->SetInteractable(true);
}
