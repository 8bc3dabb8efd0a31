/*
 * Hides the layers of a match scene and runs the in-match settings panel. The panel keeps no
 * settings of its own: its check marks are refreshed from `InputManager` when it is enabled and
 * after a toggle. Leaving and the back key both work with `PopupManager`, whose popups take
 * precedence over the panel.
 */
#include "hud/InGameScreens.h"

#include "base/Fields.h"
#include "engine/assets/Preferences.h"
#include "match/manager/MatchManager.h"
#include "match/network/MultiplayerManager.h"
#include "player/input/InputManager.h"
#include "presentation/shell/MessagePopups.h"
#include "presentation/shell/PopupManager.h"

DESCRIBE(InGameScreens, FIELDS(_screens))
DESCRIBE(InGameSettingsPopup,
         FIELDS(_hapticFeedbackGroup, _hapticFeedbackCheck, _autoShootGroup, _autoShootCheck, _doubleTapGroup,
                _doubleTapCheck),
         OPTIONAL(_leave, _confirmLeave),
         METHODS(ToggleAutoShoot, ToggleDoubleTapSwitchWeapon, ToggleHapticFeedback, Leave, BackKey))

void InGameScreens::HideAll() {
    // Static, so it can be called when no instance was created, and then does nothing.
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
    const Ref<MatchManager> matches = MatchManager::Instance();
    // The button is optional. It is hidden only during the tutorial intro, and stays available
    // when there is no match manager.
    if (_leave) _leave->SetActive(!matches || !matches->InTutorialIntro());
}

void InGameSettingsPopup::OnDisabled() {
    // Preferences are written when the panel is disabled, not at each toggle.
    Engine::Preferences::Save();
}

void InGameSettingsPopup::ToggleAutoShoot() {
    InputManager::SetAutoShootEnabled(!InputManager::AutoShootSet());
    // Read back from `InputManager`, so the mark shows the state actually held there.
    _autoShootCheck->SetActive(InputManager::AutoShootSet());
}

void InGameSettingsPopup::ToggleDoubleTapSwitchWeapon() {
    InputManager::SetDoubleTapSwitchWeaponEnabled(!InputManager::GetDoubleTapSwitchWeaponEnabled());
    _doubleTapCheck->SetActive(InputManager::GetDoubleTapSwitchWeaponEnabled());
}

void InGameSettingsPopup::ToggleHapticFeedback() {
    _hapticFeedbackCheck->SetActive(false);
}

void InGameSettingsPopup::Leave() {
    // The panel closes before the question is asked, and stays closed if the player declines.
    GetObject().SetActive(false);
    const Ref<PopupManager> popups = PopupManager::Instance();
    if (!popups) return;
    // The callback captures nothing and looks up the network manager only on confirmation, so it
    // does not depend on this panel still existing.
    popups->ShowScreen<ConfirmationPopup>()->Setup(_confirmLeave, true, [] {
        if (const Ref<MultiplayerManager> network = MultiplayerManager::Instance()) network->EndMatchAndBackToMenu();
    });
}

void InGameSettingsPopup::BackKey() {
    if (const Ref<PopupManager> popups = PopupManager::Instance(); popups && popups->HasPopup()) {
        // A popup that cannot go back still uses up the key, so the panel never toggles beneath
        // it.
        if (popups->CanBack()) popups->Back();
        return;
    }
    // Once the match is over its result is on show, with its own way to the menu: there is nothing left to leave.
    if (!GetObject().ActiveSelf() && MatchManager::HasMatchEnded()) return;
    // The check above stops only opening: a panel still open when the match ends can be closed
    // here.
    GetObject().SetActive(!GetObject().ActiveSelf());
}
