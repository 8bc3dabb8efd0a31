/*
 * Makes one player the target of the static volume and mute calls, and applies the stored volumes
 * when it starts.
 */
#include "presentation/audio/CoreAudioPlayer.h"

#include "base/Fields.h"
#include "core/GameSettings.h"
#include "engine/audio/Sound.h"

DESCRIBE(CoreAudioCollection, FIELDS(testSfxVolume, musicVolume, sfxVolume, voiceVolume, muteAll, muteMusic, muteSfx,
                                     muteVoice, unmuteAll, unmuteMusic, unmuteSfx, unmuteVoice))
DESCRIBE(CoreAudioPlayer, FIELDS(audioCollection), PROPERTIES(MasterGain))

void CoreAudioPlayer::OnStarted() {
    // Comes first, so that a collection timed for the first frame is taken before its volumes are
    // set.
    AudioPlayer::OnStarted();
    // A surplus player removes just its own component, not the object, and leaves the volumes
    // alone.
    if (Instance && Instance != this) return Engine::Destroy(this);
    Instance = this;

    // The options sliders apply them as well, but a match can come before the menu.
    if (const auto settings = GameSettings::Data()) {
        SetMusicVolume(settings->MusicVolume());
        SetSfxVolume(settings->SfxVolume());
        // Voices take the stored effects volume, as they do when the slider moves.
        SetVoiceVolume(settings->SfxVolume());
    }
}

float CoreAudioPlayer::MasterGain() {
    return Engine::Sound::BusGain("master");
}
