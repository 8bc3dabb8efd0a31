/*
 * Shows and changes the blood, frame rate and quality settings, and opens the popup that holds
 * them. Each change goes into the shared settings data at once, while the file is written when the
 * popup is disabled. After a change the display is read back from the settings or the managers
 * rather than from the requested value. The quality arrows are limited by the device's tier, and a
 * change of language redraws the quality texts.
 */
#include "ui/settings/SettingsPopup.h"

#include "core/GameSettings.h"
#include "core/localization/LocalizationManager.h"
#include "engine/render/DeviceFacts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "presentation/audio/MixLevels.h"
#include "presentation/quality/FrameRateManager.h"
#include "presentation/quality/QualityDataConfig.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"

using namespace Engine;
using Ombrial::GFX::QualityDataConfig;

DESCRIBE(SettingsPopup,
         FIELDS(_bloodEnabledCheck, _frameRate30fps, _30fpsText, _frameRate60fps, _60fpsText, _qualityText, _arrowLeft,
                _arrowRight, _qualityKeys),
         OPTIONAL(_qualityLimit, _qualityLimitKey),
         METHODS(ToggleBloodEnabled, ToggleFrameRateEnabled, IncreaseQuality, DecreaseQuality, RefreshFrameRate,
                 RefreshQuality))
DESCRIBE(SettingsButton, METHODS(Show))

namespace {

// Dims the text of a frame rate that is not in use.
constexpr float UnchosenAlpha = 0.5f;
/// Phones of that family report their shader level; no other device here does.
constexpr bool ShaderLevelDecides = false;

void ShowChoice(const Ref<SceneObject>& marker, const Ref<Label>& label, bool chosen) {
    SetShown(marker, chosen);
    if (label) label->SetColor(Color::White.WithAlpha(chosen ? 1 : UnchosenAlpha));
}

GameSettings::SettingsData& Settings() {
    return Require(GameSettings::Data());
}

} // namespace

// If the shader level decides, 29 gives tier 0, 30 to 44 give tier 1, and 45 or more gives tier 4;
// the device tier is then ignored. Otherwise the device tier is returned unchanged.
int SettingsPopup::HighestSelectableTier(bool shaderLevelDecides, int shaderLevel, int deviceTier) {
    if (!shaderLevelDecides) return deviceTier;
    if (shaderLevel < 30) return 0;
    return shaderLevel < 45 ? 1 : 4;
}

void SettingsPopup::OnCreated() {
    PopupWindow::OnCreated();
    Vexlo::Modules::LocalizationManager::LanguageChanged().Add(this, &SettingsPopup::OnLanguageChanged);
}

void SettingsPopup::OnDestroyed() {
    Vexlo::Modules::LocalizationManager::LanguageChanged().Remove(this, &SettingsPopup::OnLanguageChanged);
    PopupWindow::OnDestroyed();
}

void SettingsPopup::OnLanguageChanged() {
    // The quality texts were set as finished strings, so they have to be localized again.
    RefreshQuality();
}

void SettingsPopup::OnStarted() {
    if (const Ref<MixLevels> volumes = GetComponent<MixLevels>()) volumes->GetSoundLevels();
    SetShown(_bloodEnabledCheck, Settings().BloodEnabled());
    RefreshFrameRate();
    RefreshQuality();
}

void SettingsPopup::OnDisabled() {
    // One write covers all changes made while the popup was open. It is skipped when the
    // application is quitting.
    if (!_isQuitting) GameSettings::SaveToFile();
}

void SettingsPopup::RefreshFrameRate() {
    const int framesPerSecond = FrameRateManager::TargetFPSGameplay();
    ShowChoice(_frameRate30fps, _30fpsText, framesPerSecond == 30);
    ShowChoice(_frameRate60fps, _60fpsText, framesPerSecond == 60);
}

void SettingsPopup::ToggleFrameRateEnabled() {
    const int framesPerSecond = FrameRateManager::TargetFPSGameplay();
    // Switches between 30 and 60. Any other rate is left alone, and RefreshFrameRate then shows
    // both choices as unchosen.
    if (framesPerSecond == 30)
        Settings().SetFrameRate(60);
    else if (framesPerSecond == 60)
        Settings().SetFrameRate(30);
    RefreshFrameRate();
}

void SettingsPopup::RefreshQuality() {
    _currentQuality = QualityDataConfig::GetCurrentQualityTier();
    const int highest = HighestSelectableTier(ShaderLevelDecides, DeviceFacts::Current().shaderLevel,
                                              QualityDataConfig::GetDeviceQualityTier());
    // A tier without a name is shown as its number, which also keeps the index inside the list.
    const bool named = _currentQuality >= 0 && _currentQuality < std::ssize(_qualityKeys);
    SetText(_qualityText, named ? _qualityKeys[_currentQuality]->GetLocalized() : ToText(_currentQuality));
    if (_arrowRight) _arrowRight->SetInteractable(_currentQuality < highest);
    if (_arrowLeft) _arrowLeft->SetInteractable(_currentQuality > 0);
    // The note appears when the device stops short of the last named tier. With five names, a
    // highest tier of 1 shows it with the name at index 1, and a highest tier of 4 hides it. The
    // signed size matters: an empty list gives -1 and no note.
    const bool limited = highest >= 0 && highest < std::ssize(_qualityKeys) - 1;
    if (_qualityLimit && _qualityLimitKey) {
        _qualityLimit->GetObject().SetActive(limited);
        if (limited) _qualityLimit->SetText(_qualityLimitKey->GetLocalized(_qualityKeys[highest]->GetLocalized()));
    }
}

void SettingsPopup::IncreaseQuality() {
    ChangeQuality(_currentQuality + 1);
}

void SettingsPopup::DecreaseQuality() {
    ChangeQuality(_currentQuality - 1);
}

// The tier is not checked here; RefreshQuality disables the arrows at 0 and at the highest tier.
// It must also run before SetQuality, because it reads back the tier actually in force, and that
// one is stored.
void SettingsPopup::ChangeQuality(int tier) {
    QualityDataConfig::ChangeQualityUnsafe(tier);
    RefreshQuality();
    Settings().SetQuality(_currentQuality);
}

void SettingsPopup::ToggleBloodEnabled() {
    Settings().SetBloodEnabled(!Settings().BloodEnabled());
    // Reads the setting again, so the check mark shows what was stored.
    SetShown(_bloodEnabledCheck, Settings().BloodEnabled());
}

void SettingsButton::Show() {
    PopupManager::Instance()->ShowScreen<SettingsPopup>();
}
