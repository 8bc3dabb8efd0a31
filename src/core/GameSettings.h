#pragma once
#include "base/Described.h"

#include <memory>
#include <optional>
#include <string>

/// The player's settings: the packaged defaults under the copy that was last saved.
namespace GameSettings {

/// A value that is not set leaves the choice to the defaults or the device.
class SettingsData {
    DESCRIBED(SettingsData)

public:
    /// These three throw while unset; the defaults set them.
    bool BloodEnabled() const;
    float MusicVolume() const;
    float SfxVolume() const;
    void SetBloodEnabled(bool enabled) { _bloodEnabled = enabled; }
    void SetMusicVolume(float volume) { _musicVolume = volume; }
    void SetSfxVolume(float volume) { _sfxVolume = volume; }

    /// Empty when the language follows the device.
    std::string PreferredLanguage() const { return _preferredLanguage.value_or(""); }
    void SetPreferredLanguage(std::string language) { _preferredLanguage = std::move(language); }
    /// For matches.
    std::optional<int> FrameRate() const { return _frameRate; }
    void SetFrameRate(std::optional<int> framesPerSecond) { _frameRate = framesPerSecond; }
    /// The graphics tier.
    std::optional<int> Quality() const { return _quality; }
    void SetQuality(std::optional<int> tier) { _quality = tier; }

    /// Takes over each value that `saved` has set.
    void CopySavedDataSafe(const SettingsData& saved);

private:
    std::optional<bool> _bloodEnabled;
    std::optional<std::string> _preferredLanguage;
    std::optional<float> _musicVolume;
    std::optional<float> _sfxVolume;
    std::optional<int> _frameRate;
    std::optional<int> _quality;
};

/// The application object calls this with the text of the defaults.
void Load(std::string_view settingsJson);
/// The same record for every caller; null until `Load`. Changes show at once, and last once they are saved.
std::shared_ptr<SettingsData> Data();
/// Nothing when there is no saved copy, or it cannot be read.
std::optional<SettingsData> GetSavedSettings();
void SaveToFile();

} // namespace GameSettings
