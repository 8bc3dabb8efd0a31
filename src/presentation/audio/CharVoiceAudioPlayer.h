/*
 * Pairs three character voice events with a player whose methods each post one of them on the
 * player's own object.
 */
#pragma once
#include "presentation/audio/AudioPlayer.h"

class CharVoiceAudioCollection final : public AudioCollection {
    DESCRIBED(CharVoiceAudioCollection)

public:
    SoundEvent ultimate, death, revenge;
};

class CharVoiceAudioPlayer final : public AudioPlayer<CharVoiceAudioCollection> {
    ENGINE_COMPONENT(CharVoiceAudioPlayer)

public:
    /* Needs `audioCollection` to be set, as do the two methods below. */
    void UltimateVoice() { PostEvent(audioCollection->ultimate); }
    void DeathVoice() { PostEvent(audioCollection->death); }
    void RevengeVoice() { PostEvent(audioCollection->revenge); }
};
