#include "hud/InGameScreens.h"

#include "base/Fields.h"
#include "engine/assets/Preferences.h"
#include "player/input/InputManager.h"

DESCRIBE(InGameScreens, FIELDS(_screens))
DESCRIBE(InGameSettingsPopup,
         FIELDS(_hapticFeedbackGroup, _hapticFeedbackCheck, _autoShootGroup, _autoShootCheck, _doubleTapGroup,
                _doubleTapCheck),
         METHODS(ToggleAutoShoot, ToggleDoubleTapSwitchWeapon, ToggleHapticFeedback))

void InGameScreens::HideAll() {
    if (!_instance) return;
    for (const Ref<Engine::SceneObject> screen : _instance->_screens)
        if (screen) screen->SetActive(false);
}

void InGameSettingsPopup::OnEnabled() {
    _hapticFeedbackGroup->SetActive(false);
    _hapticFeedbackCheck->SetActive(false);
    _autoShootGroup->SetActive(InputManager::IsTapToShootSupported());
    _autoShootCheck->SetActive(InputManager::AutoShootSet());
    _doubleTapGroup->SetActive(true);
    _doubleTapCheck->SetActive(InputManager::GetDoubleTapSwitchWeaponEnabled());
}

void InGameSettingsPopup::OnDisabled() {
    Engine::Preferences::Save();
}

void InGameSettingsPopup::ToggleAutoShoot() {
    InputManager::SetAutoShootEnabled(!InputManager::AutoShootSet());
    _autoShootCheck->SetActive(InputManager::AutoShootSet());
}

void InGameSettingsPopup::ToggleDoubleTapSwitchWeapon() {
    InputManager::SetDoubleTapSwitchWeaponEnabled(!InputManager::GetDoubleTapSwitchWeaponEnabled());
    _doubleTapCheck->SetActive(InputManager::GetDoubleTapSwitchWeaponEnabled());
}

void InGameSettingsPopup::ToggleHapticFeedback() {
    _hapticFeedbackCheck->SetActive(false);
}
