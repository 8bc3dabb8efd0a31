/*
 * Carries a slider's level into the stored settings and then into the live mix, and mutes a
 * channel whose level is close to zero. The effects slider also drives the voices, and gives a
 * test sound while the settings popup is open. The setters go through `CoreAudioPlayer`, which
 * must have started by then.
 */
#include "presentation/audio/MixLevels.h"

#include "base/Fields.h"
#include "core/GameSettings.h"
#include "engine/scene/Time.h"
#include "engine/ui/Slider.h"
#include "presentation/audio/CoreAudioPlayer.h"
#include "presentation/shell/PopupManager.h"
#include "ui/settings/SettingsPopup.h"

DESCRIBE(MixLevels, FIELDS(musicSlider, sfxSlider), METHODS(GetSoundLevels, SetMusicLvl, SetSfxLvl))

namespace {

constexpr float MuteBelow = 0.05f;
// In seconds; keeps a dragged slider from posting a test sound at every change.
constexpr float TestSoundInterval = 0.7f;

/// Whether the popup manager has a settings popup whose own object is active.
bool IsSettingsPopupOpen() {
    const Ref<PopupManager> popups = PopupManager::Instance();
    // Without a popup manager this is null, which counts as closed.
    const Ref<SettingsPopup> settings = popups ? popups->GetScreen<SettingsPopup>() : nullptr;
    return settings && settings->GetObject().ActiveSelf();
}

} // namespace

void MixLevels::GetSoundLevels() {
    const auto settings = GameSettings::Data();
    musicSlider->SetValue(Require(settings).MusicVolume());
    sfxSlider->SetValue(settings->SfxVolume());
}

void MixLevels::SetMusicLvl(float level) {
    Require(GameSettings::Data()).SetMusicVolume(level);
    CoreAudioPlayer::SetMusicVolume(level);
    // Compares the level read back from the mix, not the argument. Mute or unmute is posted at
    // every change, so going from 0.04 to 0.3 brings the music back.
    if (CoreAudioPlayer::MusicVolume() < MuteBelow)
        CoreAudioPlayer::MuteMusic();
    else
        CoreAudioPlayer::UnmuteMusic();
}

void MixLevels::SetSfxLvl(float level) {
    Require(GameSettings::Data()).SetSfxVolume(level);
    CoreAudioPlayer::SetSfxVolume(level);
    CoreAudioPlayer::SetVoiceVolume(level);
    if (CoreAudioPlayer::SfxVolume() < MuteBelow) {
        CoreAudioPlayer::MuteSfx();
        CoreAudioPlayer::MuteVoice();
    } else {
        CoreAudioPlayer::UnmuteSfx();
        CoreAudioPlayer::UnmuteVoice();
    }

    // The wait restarts only when a sound is posted, so refused changes do not prolong it: after a
    // test sound, changes at 0.3 s and 0.6 s are silent and one at 0.9 s is heard.
    if (IsSettingsPopupOpen() && CanPlay()) {
        CoreAudioPlayer::TestSfx();
        cooldown = 0;
    }
}

void MixLevels::OnFrame() {
    // Counts up, not down. It starts at 0, so no test sound comes in the first 0.7 s either.
    cooldown += Engine::Time::Delta();
}

bool MixLevels::CanPlay() const {
    return cooldown >= TestSoundInterval;
}
