/*
 * Lets the player choose a language and two control options, and keeps those choices. The language
 * list creates one item per entry; picking an item turns its fragment into a configured id,
 * applies and saves that id, and outside a match reloads the menu. The settings line listens for
 * the language change and looks up the display name in the same list. The control toggles go
 * another way: they act on the input manager at once and are stored as preferences, not in the
 * game settings file.
 */
#include "ui/settings/LanguageSettings.h"
#include "presentation/shell/PopupManager.h"
#include "ui/settings/SettingsPopup.h"

#include "app/App.h"
#include "core/AppStateManager.h"
#include "core/GameSettings.h"
#include "core/localization/LocalizationData.h"
#include "core/localization/LocalizationManager.h"
#include "core/utils/PreferenceFlags.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "player/input/InputManager.h"
#include "presentation/shell/MenuSound.h"
#include "presentation/shell/UiKit.h"

using namespace Engine;
namespace Localization = Vexlo::Modules::LocalizationManager;

DESCRIBE(LanguageInfo, FIELDS(language, display))
DESCRIBE(LaguageSettings, FIELDS(_label, _languageKey, _selectLanguage), METHODS(PlayLanguageButtonSound))
DESCRIBE(SelectLanguage, FIELDS(_languageItemTemplate, _languages, _content))
DESCRIBE(LanguageItem, FIELDS(_languageText), METHODS(Selected))
DESCRIBE(Options,
         OPTIONAL(_globalSensivity, _globalSensivityLabel, _sensivityX, _sensivityXLabel, _sensivityY, _sensivityYLabel,
                  _acceleration, _accelerationLabel, _forceTouchSensivity, _forceTouchLabel, _forceTouchEnabled,
                  _autoAimIntensity, _autoAimIntensityLabel, _autoAimRadius, _autoAimRadiusLabel),
         OPTIONAL(_autoHorizonIntensity, _autoHorizonIntensityLabel, _autoHorizonMaxSpeed, _autoHorizonMaxSpeedLabel,
                  _autoShoot, _autoKnock, _autoJump, _autoAim, _autoCenter, _invertYAxis, _keyAimSensitivity))
DESCRIBE(ControlSettings, FIELDS(_autoShoot, _doubleTapSwitch), METHODS(SetAutoShoot, SetDoubleTapSwitch))

void LaguageSettings::PlayLanguageButtonSound() {
    PlayMenuSound(&MenuAudioPlayer::ButtonGeneral);
}

void LaguageSettings::OnCreated() {
    // Bound to the component's whole life rather than to its being enabled, and undone in
    // OnDestroyed so that no call reaches a destroyed object.
    Localization::LanguageChanged().Add(this, &LaguageSettings::ShowCurrentLanguage);
}

void LaguageSettings::OnDestroyed() {
    Localization::LanguageChanged().Remove(this, &LaguageSettings::ShowCurrentLanguage);
}

void LaguageSettings::OnEnabled() {
    ShowCurrentLanguage();
}

void LaguageSettings::ShowCurrentLanguage() {
    const auto& languages = _selectLanguage->Languages();
    // The language must equal an entry's language field. If none does, the line is formatted with
    // an empty name.
    const auto current = std::ranges::find(languages, Localization::CurrentLanguage(), &LanguageInfo::language);
    SetText(_label, _languageKey->GetLocalized(current == languages.end() ? std::string{} : current->display));
}

void SelectLanguage::OnStarted() {
    for (const LanguageInfo& info : _languages) {
        const Ref<SceneObject> item = Instantiate(_languageItemTemplate, Placement{.parent = _content->GetObject()});
        // The copy is switched on explicitly, so the template itself can stay inactive.
        item->SetActive(true);
        item->GetComponent<LanguageItem>()->Setup(info.language, info.display);
    }
}

// The order of the configured ids decides: "en" in "fr-FR", "en-US", "en-GB" gives "en-US". The
// comparison is case-sensitive, and an empty fragment matches the first id.
std::string LanguageItem::ChosenId(const std::vector<std::string>& configured, const std::string& fragment) {
    const auto found =
        std::ranges::find_if(configured, [&](const std::string& id) { return id.find(fragment) != std::string::npos; });
    return found == configured.end() ? std::string{} : *found;
}

void LanguageItem::Setup(const std::string& language, const std::string& display) {
    _language = language;
    SetText(_languageText, display);
}

void LanguageItem::Selected() {
    const std::string chosen =
        ChosenId(Vexlo::Modules::LocalizationModule::LocalizationData::Get().Languages, _language);
    // With no configured id for this entry nothing changes, and no sound is played either.
    if (chosen.empty()) return;
    // The full id is used from here on, not the fragment. It is applied first, then put into the
    // settings data, which has to happen before the file is written.
    Localization::SetPreferredLanguage(chosen);
    Require(GameSettings::Data()).SetPreferredLanguage(chosen);
    GameSettings::SaveToFile();
    // Every text is drawn again, also when the language stayed. Not in a match, which loading the menu would leave
    // behind while its connection still ran: the menu is drawn in the new language when the match ends.
    // The player was in the settings, and comes back to them.
    if (!App::GetAppStateManager()->IsOnBattleState())
        App::LoadMenu([] {
            // Runs as the callback of the menu load, so the popup manager is looked up then and
            // may be absent.
            if (const Ref<PopupManager> popups = PopupManager::Instance()) popups->ShowScreen<SettingsPopup>();
        });
    PlayMenuSound(&MenuAudioPlayer::ButtonGeneral);
}

void ControlSettings::OnEnabled() {
    // The second argument is the state shown when nothing has been saved: automatic shooting on,
    // double tap off. The toggles are set silently because showing a stored value is not a new
    // choice.
    _autoShoot->SetIsOnSilently(Utils::PreferencesGetBool(InputManager::AutoShootKey, true));
    _doubleTapSwitch->SetIsOnSilently(Utils::PreferencesGetBool(InputManager::DoubleTapKey, false));
}

// The first call changes the running input, the second keeps the choice under the key that
// OnEnabled reads.
void ControlSettings::SetAutoShoot(bool automatic) {
    InputManager::SetAutoShootEnabled(automatic);
    Utils::PreferencesSetBool(InputManager::AutoShootKey, automatic);
}

void ControlSettings::SetDoubleTapSwitch(bool enabled) {
    InputManager::SetDoubleTapSwitchWeaponEnabled(enabled);
    Utils::PreferencesSetBool(InputManager::DoubleTapKey, enabled);
}
