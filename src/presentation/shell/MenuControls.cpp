/*
 * Small menu components that act on a toggle, a call or their own start. The silencer label
 * follows the event hub while it is enabled, and reads the VIP state afresh at each update instead
 * of keeping a copy.
 */
#include "presentation/shell/MenuControls.h"

#include "app/App.h"
#include "core/utils/Names.h"
#include "data/EventHub.h"
#include "data/user/PrivateProfile.h"
#include "engine/system/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "presentation/shell/UiKit.h"

using namespace Engine;

DESCRIBE(ToggleAction, FIELDS(_onToggleOn, _onToggleOff), METHODS(OnToggleChange))
DESCRIBE(OnObjOnToogle, FIELDS(_objToOn, _objToOff), METHODS(OnToggleChange))
DESCRIBE(OpenUrl, FIELDS(_url), METHODS(Open))
DESCRIBE(SilencerUpgradeButton, FIELDS(_action, _actionKey, _equippedKey), OPTIONAL(_button), METHODS(UpdateState))
DESCRIBE(UserIdInfo)
DESCRIBE(InputFieldValidation)
DESCRIBE(ModelSwitcher)

namespace {

constexpr size_t ShortIdLength = 8;

} // namespace

void ToggleAction::OnToggleChange(bool isOn) {
    (isOn ? _onToggleOn : _onToggleOff).Raise();
}

void OnObjOnToogle::OnToggleChange(bool isOn) {
    // The off list goes last, so an object in both lists follows it.
    for (const Ref<SceneObject> object : _objToOn) SetShown(object, isOn);
    for (const Ref<SceneObject> object : _objToOff) SetShown(object, !isOn);
}

void OpenUrl::Open() {
    if (!_url.empty()) Application::OpenLink(_url);
}

void SilencerUpgradeButton::OnEnabled() {
    if (App::IsValid() && App::GetEventHub())
        App::GetEventHub()->VipEndingDateChanged.Add(this, &SilencerUpgradeButton::OnVipEndingDateChanged);
    // VIP may have changed while this was disabled and not listening, so the label is brought up
    // to date at each enable.
    UpdateState();
}

void SilencerUpgradeButton::OnDisabled() {
    // Undoes the subscription made in OnEnabled; the two must stay a pair, or a disabled button
    // would still be called.
    if (App::IsValid() && App::GetEventHub())
        App::GetEventHub()->VipEndingDateChanged.Remove(this, &SilencerUpgradeButton::OnVipEndingDateChanged);
}

void SilencerUpgradeButton::UpdateState() {
    // With no app or no user yet, the player counts as having no VIP.
    const bool vip = App::IsValid() && App::PrivateUser() && App::PrivateUser()->HasVip();
    SetText(_action, Text::ToUpper((vip ? _equippedKey : _actionKey)->GetLocalized()));
}

void UserIdInfo::OnStarted() {
    if (!App::IsValid() || !App::PrivateUser()) return;
    // An id shorter than the limit is shown whole, since substr stops at the end of the text.
    SetText(GetComponent<Label>(), App::PrivateUser()->PublicId().ToString().substr(0, ShortIdLength));
}

void InputFieldValidation::OnStarted() {
    if (const Ref<InputField> field = GetComponent<InputField>()) field->SetValidator(&Utils::InputLetterDigitSpace);
}
