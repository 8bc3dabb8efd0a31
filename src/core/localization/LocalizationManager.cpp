/*
 * Keeps the chosen language in the preferences and in a cache that the first read fills. That read
 * also runs the detection, which goes through SetPreferredLanguage like any other choice, so it
 * may raise LanguageChanged.
 */
#include "core/localization/LocalizationManager.h"

#include "core/localization/LocalizationData.h"
#include "core/services/Region.h"
#include "engine/assets/Preferences.h"
#include "engine/scene/FrameLoop.h"

namespace Preferences = Engine::Preferences;

namespace Vexlo::Modules::LocalizationManager {
namespace {

constexpr std::string_view SelectedLanguageKey = "Localization.SelectedLanguage";
constexpr std::string_view AutoDetectedKey = "Localization.AutoDetected";

/// Nothing before the first use.
std::optional<std::string> selectedLanguageCache;

} // namespace

ENGINE_ON_RESET([] { selectedLanguageCache.reset(); })

Event<>& LanguageChanged() {
    static Event<> event;
    return event;
}

const std::string& CurrentLanguage() {
    if (!selectedLanguageCache) {
        // The cache must be filled before the detection: SetPreferredLanguage calls
        // CurrentLanguage again, and with an empty cache that would recurse without end.
        selectedLanguageCache = Preferences::GetText(SelectedLanguageKey);
        AutoDetectLanguage();
    }
    return *selectedLanguageCache;
}

void SetPreferredLanguage(std::string languageId) {
    if (languageId == CurrentLanguage()) return;
    Preferences::SetText(SelectedLanguageKey, languageId);
    // Set before the event, so that listeners who ask for the current language get the new one.
    selectedLanguageCache = std::move(languageId);
    LanguageChanged().Raise();
}

void AutoDetectLanguage() {
    if (Preferences::GetInt(AutoDetectedKey) == 1) return;
    SetPreferredLanguage(Region::Locale());
    // Set even when the device's language was already the current one, so a later choice is not
    // overwritten.
    Preferences::SetInt(AutoDetectedKey, 1);
    Preferences::Save();
}

std::string AppId() {
    return LocalizationModule::LocalizationData::Get().AppId;
}

} // namespace Vexlo::Modules::LocalizationManager
