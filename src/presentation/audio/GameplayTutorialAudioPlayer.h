/*
 * Pairs the tutorial's two events with a player that posts them on its own object.
 */
#pragma once
#include "presentation/audio/AudioPlayer.h"

class GameplayTutorialAudioCollection final : public AudioCollection {
    DESCRIBED(GameplayTutorialAudioCollection)

public:
    SoundEvent BulletSoundEffect, TutorialFinishedStinger;
};

class GameplayTutorialAudioPlayer final : public AudioPlayer<GameplayTutorialAudioCollection> {
    ENGINE_COMPONENT(GameplayTutorialAudioPlayer)

public:
    /* Needs the collection to be set, as does the method below. */
    void BulletSoundEffect() { PostEvent(audioCollection->BulletSoundEffect); }
    void TutorialFinishedStinger() { PostEvent(audioCollection->TutorialFinishedStinger); }
};
