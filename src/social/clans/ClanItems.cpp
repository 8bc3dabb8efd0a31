/*
 * Fills the inbox rows for clan invitations and clan messages, and runs the popup that writes to
 * the whole clan. The popup collects title and message as their fields are left, and Send checks
 * both, starts the cooldown, sends, tells its listeners and closes.
 */
#include "social/clans/ClanItems.h"

#include "app/App.h"
#include "data/user/ProfileRecords.h"
#include "presentation/shell/ClanBadge.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "server/api/MetagameHandlerClient.h"
#include "social/clans/ClanRules.h"
#include "social/clans/ProfileAndClanPopUp.h"

// _clanId is absent from the fields because Setup supplies it at run time.
DESCRIBE(ClanInvite, FIELDS(_clanBadge, _clanName), METHODS(JoinButton, DeclineButton, VisitButton))
DESCRIBE(ClanMessage, FIELDS(_clanName, _senderName, _messageTitle, _messageBody, _time, _clanBadge))
DESCRIBE(MessageClan, FIELDS(_titleWarning, _messageWarning), METHODS(OnTitleEnd, OnMessageEnd, Send))

void ClanInvite::Setup(const std::shared_ptr<Clan::Icon>& badge, const std::string& clanName, UniqueId clanId) {
    _clanId = clanId;
    _clanBadge->Setup(badge);
    SetText(_clanName, clanName);
}

void ClanMessage::Setup(const HandlerResponses::ClanMessage& message) {
    _clanBadge->Setup(message.senderClanBadge);
    SetText(_clanName, message.senderClanName);
    SetText(_senderName, message.senderName);
    SetText(_messageTitle, message.title);
    SetText(_messageBody, message.message);
    SetText(_time, message.createdAt.ToLocalTime().ToString());
}

void MessageClan::OnShow() {
    PopupWindow::OnShow();
    SetShown(_titleWarning, false);
    SetShown(_messageWarning, false);
}

void MessageClan::OnTitleEnd(const std::string& text) {
    // Stored even when empty, so that Send refuses a title that was cleared after being typed.
    _title = text;
    SetShown(_titleWarning, text.empty());
}

void MessageClan::OnMessageEnd(const std::string& text) {
    _message = text;
    SetShown(_messageWarning, text.empty());
}

void MessageClan::Send() {
    // One warning at a time: with both texts empty, just the title's appears.
    if (_title.empty()) return SetShown(_titleWarning, true);
    if (_message.empty()) return SetShown(_messageWarning, true);
    // Stored before the refresh and the event below, because a button refresh such as
    // ClanWindow::RefreshMessageButton reads this time back.
    ClanRules::StoreMessageSent(Clock::UtcNow());
    // The client's error hook reports a refusal; the popup need not wait for it.
    App::MetagameClient()->SendClanMessage(_title, _message);
    if (const auto profiles = PopupManager::Instance()->GetScreen<ProfileAndClanPopUp>())
        profiles->RefreshMessageButton();
    EventMessageSent.Raise();
    PopupManager::Instance()->Back();
}
