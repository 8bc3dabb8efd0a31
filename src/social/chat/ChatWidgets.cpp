/*
 * Supplies the small parts around the chat: callbacks for its popup, the ban countdown, the tab
 * looks, the lookup of the menu's unread mark, and the report window. In that window a tapped
 * reason raises an event, on which the window stores the reason, lights the matching entry and
 * lets the submit button work. Setup has to run before a report or a mute, since both act on the
 * player, text and ban list it stored.
 */
#include "social/chat/ChatWidgets.h"

#include "app/App.h"
#include "base/Fields.h"
#include "core/localization/LocalizedText.h"
#include "core/utils/TextFormats.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "presentation/shell/UiKit.h"
#include "server/api/MetagameHandlerClient.h"
#include "social/chat/ChatFilters.h"
#include "social/chat/MessagesController.h"

using namespace Engine;

ENUM_NAMES(ChatTab, Chat, Clan)

DESCRIBE(ChatPopUpWindow)
DESCRIBE(ChatBanBlockPanel, FIELDS(_bannedEndTimeText))
DESCRIBE(ChatUnreadMark)
DESCRIBE(ChatTabButton)
DESCRIBE(AbuseReasonItem, FIELDS(_reason, _selectedBg), METHODS(OnPointerClick))
DESCRIBE(ReportAbuseWindow, FIELDS(_content, _submitButton), METHODS(ReportAbuse, MuteUser))

namespace {
constexpr double LongestShownBanDays = 365;
}

// The chat screen sets this callback at its start and empties it when it is destroyed, hence the
// test before the call.
void ChatPopUpWindow::OnShow() {
    if (EventOnOpenTransitionFinished) EventOnOpenTransitionFinished();
}

void ChatPopUpWindow::OnHide() {
    if (EventOnCloseTransitionFinished) EventOnCloseTransitionFinished();
}

void ChatBanBlockPanel::OnStarted() {
    _bannedEndTimeText->GetObject().SetActive(false);
}

void ChatBanBlockPanel::UpdateRemaningTime(TimeSpan remaning) {
    // A remainder of exactly 365 days is still shown; a longer one hides the label.
    _bannedEndTimeText->GetObject().SetActive(remaning.TotalDays() <= LongestShownBanDays);
    // The trusted clock is set from a time service that answers in whole seconds, so it runs up to a second behind
    // the server that set the ban. Counted in whole seconds, a fresh 24-hour ban reads "1d" and not "1d 1s".
    const TimeSpan whole = TimeSpan::FromTicks(remaning.Ticks() - remaning.Ticks() % TimeSpan::TicksPerSecond);
    _bannedEndTimeText->SetParameters({Utils::FormatTimeSpan(whole)});
}

Ref<SceneObject> ChatUnreadMark::Find() {
    // Inactive objects are searched too, because the mark is switched off while nothing is unread.
    const auto marks = Scenes::FindComponents<ChatUnreadMark>(Inactive::Include);
    return marks.empty() ? nullptr : Ref<SceneObject>::FromHandle(marks.front()->GetObject().GetHandle());
}

void ChatTabButton::Selected(bool selected) {
    GetObject().SetActive(!selected);
}

void AbuseReasonItem::Selected(bool selected) {
    _selectedBg->SetActive(selected);
}

void AbuseReasonItem::OnPointerClick() {
    EventItemSelected.Raise(_reason);
}

void ReportAbuseWindow::OnCreated() {
    for (const Ref<SceneObject>& child : _content->Children())
        if (const auto item = child->GetComponent<AbuseReasonItem>()) {
            _items.push_back(item);
            item->EventItemSelected.Add(this, &ReportAbuseWindow::ItemSelected);
        }
}

void ReportAbuseWindow::Setup(UniqueId player, std::string message, DateTime timestamp, PlayerBanList* banList) {
    _selectedPlayer = player;
    _message = std::move(message);
    _timestamp = timestamp;
    _banList = banList;
    _submitButton->SetInteractable(false);
    // Here rather than once the popup has finished opening, which would forget a reason chosen meanwhile.
    for (const auto& item : _items) item->Selected(false);
    _selected.reset();
}

void ReportAbuseWindow::ItemSelected(AbuseReason reason) {
    _selected = reason;
    _submitButton->SetInteractable(true);
    // Every entry is told, so the one chosen before loses its background.
    for (const auto& item : _items) item->Selected(item->ItemReason() == reason);
}

void ReportAbuseWindow::ReportAbuse() {
    // The text is the one the row showed: the row removes line feeds and cuts it to length before
    // it raises the report event.
    const Json metadata =
        Json::Object({{"sentMessage", _message}, {"timestamp", _timestamp.ToUniversalTime().ToIso()}});
    App::MetagameClient()->ReportAbuse(_selectedPlayer, _selected, metadata);
}

void ReportAbuseWindow::MuteUser(int muteHours) {
    if (!_banList) return;
    // The mute runs from the tap, not from the message's time: 24 hours chosen at 10:00 UTC end at
    // 10:00 UTC the next day.
    _banList->Ban(_selectedPlayer, Clock::UtcNow().AddHours(muteHours));
    _banList->Save();
}
