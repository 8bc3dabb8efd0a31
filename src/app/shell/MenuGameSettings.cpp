/*
 * Flips the blood setting in the shared game settings and redraws the check mark from them; the
 * change reaches the file only when the component is disabled.
 */
#include "app/shell/MenuGameSettings.h"

#include "base/Fields.h"
#include "core/GameSettings.h"

DESCRIBE(MenuGameSettings, FIELDS(_bloodEnabledCheck), METHODS(ToggleBloodEnabled))

void MenuGameSettings::ToggleBloodEnabled() {
    Require(GameSettings::Data()).SetBloodEnabled(!Require(GameSettings::Data()).BloodEnabled());
    ShowSetting();
}

void MenuGameSettings::OnDisabled() {
    if (!_isQuitting) GameSettings::SaveToFile();
}

void MenuGameSettings::ShowSetting() {
    _bloodEnabledCheck->SetActive(Require(GameSettings::Data()).BloodEnabled());
}
