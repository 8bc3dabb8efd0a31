#pragma once
#include "presentation/audio/AudioPlayer.h"

class CoreAudioCollection final : public AudioCollection {
    DESCRIBED(CoreAudioCollection)

public:
    SoundEvent testSfxVolume;
    SoundRtpc musicVolume, sfxVolume, voiceVolume;
    SoundEvent muteAll, muteMusic, muteSfx, muteVoice;
    SoundEvent unmuteAll, unmuteMusic, unmuteSfx, unmuteVoice;
};

/// The master volumes and mutes. It lives on the audio manager's object, and answers from its first frame on.
class CoreAudioPlayer final : public AudioPlayer<CoreAudioCollection> {
    ENGINE_COMPONENT(CoreAudioPlayer)

public:
    // From 0 to 1.
    static float MusicVolume() { return Sounds().musicVolume.GetGlobalValue(); }
    static void SetMusicVolume(float volume) { Sounds().musicVolume.SetGlobalValue(volume); }
    static float SfxVolume() { return Sounds().sfxVolume.GetGlobalValue(); }
    static void SetSfxVolume(float volume) { Sounds().sfxVolume.SetGlobalValue(volume); }
    static float VoiceVolume() { return Sounds().voiceVolume.GetGlobalValue(); }
    static void SetVoiceVolume(float volume) { Sounds().voiceVolume.SetGlobalValue(volume); }

    static void TestSfx() { Post(Sounds().testSfxVolume); }
    // Muting all is apart from the other three: undoing it leaves them as they were.
    static void MuteAll() { Post(Sounds().muteAll); }
    /// The master bus's gain: 0 while all sound is muted.
    static float MasterGain();
    static void MuteMusic() { Post(Sounds().muteMusic); }
    static void MuteSfx() { Post(Sounds().muteSfx); }
    static void MuteVoice() { Post(Sounds().muteVoice); }
    static void UnmuteAll() { Post(Sounds().unmuteAll); }
    static void UnmuteMusic() { Post(Sounds().unmuteMusic); }
    static void UnmuteSfx() { Post(Sounds().unmuteSfx); }
    static void UnmuteVoice() { Post(Sounds().unmuteVoice); }

    void OnStarted() override;

private:
    static const CoreAudioCollection& Sounds() { return *Instance->audioCollection; }
    static void Post(const SoundEvent& event) { Instance->PostEvent(event); }

    static inline Ref<CoreAudioPlayer> Instance;
};
