/*
 * Fills the message popups with text and keeps the callbacks that report how they were closed. An
 * info popup reports each hide, while a confirmation popup calls one of two callbacks depending on
 * whether Confirm came before the hide. Each Setup replaces the callbacks of the one before.
 */
#include "presentation/shell/MessagePopups.h"

#include "base/Fields.h"
#include "base/Text.h"
#include "engine/ui/Label.h"

namespace {

/// By value, because a callback may set its popup up anew.
void Call(const std::function<void()>& callback) {
    if (callback) callback();
}

} // namespace

DESCRIBE(InfoPopupData, FIELDS(_title, _content))
DESCRIBE(PopupDialog, FIELDS(_content, _tapToCloseArea, _tapToCloseLabel))
DESCRIBE(ConnectionPopup)
DESCRIBE(ErrorPopup, FIELDS(_title, _content))
DESCRIBE(InfoPopup, FIELDS(_title, _content), OPTIONAL(_buttonLabel, _defaultButtonLabelKey))
DESCRIBE(InfoPopupBig)
DESCRIBE(ConfirmationPopup, FIELDS(_title, _content, _leftButton, _rightButton, _yes, _no, _ok, _cancel),
         METHODS(Confirm, Deny))

void PopupDialog::Setup(const std::string& text, bool shouldTapToClose) {
    _content->SetText(text);
    _tapToCloseArea->SetActive(shouldTapToClose);
    _tapToCloseLabel->SetActive(shouldTapToClose);
}

void ErrorPopup::Setup(const std::string& title, const std::string& content) {
    _title->SetText(title);
    _content->SetText(content);
}

void InfoPopup::Setup(const InfoPopupData& data, std::function<void()> onDismiss) {
    // Comes first because the call below passes an empty label, which leaves the button's text
    // alone; otherwise a label from an earlier Setup would remain.
    ShowDefaultButtonLabel();
    Setup(data.Title()->GetLocalized(), data.Content()->GetLocalized(), {}, std::move(onDismiss));
}

void InfoPopup::Setup(const std::string& title, const std::string& content, const std::string& buttonLabel,
                      std::function<void()> onDismiss) {
    _title->SetText(Text::ToUpper(title));
    _content->SetText(content);
    if (_buttonLabel && !buttonLabel.empty()) _buttonLabel->SetText(buttonLabel);
    _onDismiss = std::move(onDismiss);
}

void InfoPopup::ShowDefaultButtonLabel() {
    if (_buttonLabel && _defaultButtonLabelKey) _buttonLabel->SetText(_defaultButtonLabelKey->GetLocalized());
}

void InfoPopup::OnHide() {
    PopupWindow::OnHide();
    Call(_onDismiss);
}

void ConfirmationPopup::Setup(const std::string& title, const std::string& content, bool yesNo,
                              std::function<void()> onConfirm, std::function<void()> onDismiss) {
    // Clears an answer left from earlier use, so that this question starts unanswered.
    _confirmed = false;
    _title->SetText(title);
    _content->SetText(content);
    // The refusing answer is on the left and the accepting one on the right, for both pairs of
    // words.
    _leftButton->SetText((yesNo ? _no : _cancel)->GetLocalized());
    _rightButton->SetText((yesNo ? _yes : _ok)->GetLocalized());
    _onConfirm = std::move(onConfirm);
    _onDismiss = std::move(onDismiss);
}

void ConfirmationPopup::Setup(const InfoPopupData& data, bool yesNo, std::function<void()> onConfirm,
                              std::function<void()> onDismiss) {
    // Only this overload puts the title in capitals; the one taking plain strings shows it as
    // given.
    Setup(Text::ToUpper(data.Title()->GetLocalized()), data.Content()->GetLocalized(), yesNo, std::move(onConfirm),
          std::move(onDismiss));
}

void ConfirmationPopup::Confirm() {
    // Must be set before Back, so that the OnHide that follows knows the popup was confirmed and
    // leaves _onDismiss uncalled.
    _confirmed = true;
    Back();
    Call(_onConfirm);
}

void ConfirmationPopup::OnHide() {
    PopupWindow::OnHide();
    // Reads and resets the flag in one step, so one confirmation silences one hide. Closing in any
    // other way counts as a dismissal.
    if (!std::exchange(_confirmed, false)) Call(_onDismiss);
}
