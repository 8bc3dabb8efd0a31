/*
 * Holds one shared settings record, which `Load` builds from the default JSON and then overlays
 * with the copy kept in the preferences. Both documents pass through `Read`, which leaves a
 * setting unset when neither of its names is present. Changes made through `Data` stay in memory
 * until `SaveToFile` writes the record, so `Load` has to come before saving.
 */
#include "core/GameSettings.h"

#include "base/JsonMapping.h"
#include "engine/assets/Preferences.h"
#include "engine/scene/FrameLoop.h"

namespace GameSettings {
namespace {

constexpr std::string_view PreferenceKey = "SettingJsonkey";

std::shared_ptr<SettingsData> current;

template <class T> T Required(const std::optional<T>& setting) {
    if (!setting) throw Error(ErrorKind::InvalidOperation, "The setting has no value");
    return *setting;
}

// Only a set value replaces the default: a saved copy holding just a music volume of 0.3 changes
// that volume and nothing else.
template <class T> void OverrideSafe(std::optional<T>& setting, const std::optional<T>& overrideValue) {
    if (overrideValue) setting = overrideValue;
}

/// Reads the members in the table's order, so that of a value's two names the later one wins.
SettingsData Read(const Json& document) {
    SettingsData settings;
    // A setting stored under both names is read twice into the same member, so 0.5 under the first
    // name and 0.8 under the second ends as 0.8.
    for (const FieldInfo& field : TypeOf<SettingsData>().fields)
        if (const Json* value = document.Find(field.name)) JsonReader().Read(field.type(), field.In(&settings), *value);
    return settings;
}

} // namespace

// The stored document has each value under two names.
DESCRIBE(SettingsData, FIELD_AS(_bloodEnabled, "BloodEnabled"), FIELD_AS(_preferredLanguage, "PreferredLanguage"),
         FIELD_AS(_musicVolume, "MusicVolume"), FIELD_AS(_sfxVolume, "SfxVolume"), FIELD_AS(_frameRate, "FrameRate"),
         FIELD_AS(_quality, "Quality"),
         FIELDS(_bloodEnabled, _preferredLanguage, _musicVolume, _sfxVolume, _frameRate, _quality))

ENGINE_ON_RESET([] { current.reset(); })

bool SettingsData::BloodEnabled() const {
    return Required(_bloodEnabled);
}

float SettingsData::MusicVolume() const {
    return Required(_musicVolume);
}

float SettingsData::SfxVolume() const {
    return Required(_sfxVolume);
}

void SettingsData::CopySavedDataSafe(const SettingsData& saved) {
    OverrideSafe(_bloodEnabled, saved._bloodEnabled);
    OverrideSafe(_preferredLanguage, saved._preferredLanguage);
    OverrideSafe(_musicVolume, saved._musicVolume);
    OverrideSafe(_sfxVolume, saved._sfxVolume);
    OverrideSafe(_frameRate, saved._frameRate);
    OverrideSafe(_quality, saved._quality);
}

std::shared_ptr<SettingsData> Data() {
    return current;
}

void Load(std::string_view settingsJson) {
    // This makes a new record, so a pointer taken from `Data` before a second `Load` still refers
    // to the old one. If reading the defaults throws, `current` keeps its former value.
    current = std::make_shared<SettingsData>(Read(Json::Parse(settingsJson)));
    if (const auto saved = GetSavedSettings()) current->CopySavedDataSafe(*saved);
}

std::optional<SettingsData> GetSavedSettings() {
    const auto document = Json::TryParse(Engine::Preferences::GetText(PreferenceKey));
    if (!document || !document->IsObject()) return std::nullopt;
    try {
        return Read(*document);
    } catch (const Error&) {
        // An error in one member discards the entire saved copy, and `Load` then goes on with the
        // defaults alone.
        return std::nullopt;
    }
}

void SaveToFile() {
    // The merged record is written, not just the player's changes, so a default saved here later
    // overrides a changed packaged default.
    Engine::Preferences::SetText(PreferenceKey, ToJson(Require(current)).ToString());
    Engine::Preferences::Save();
}

} // namespace GameSettings
