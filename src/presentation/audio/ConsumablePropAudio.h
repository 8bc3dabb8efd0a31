/*
 * Pairs each kind of prop with a collection of its events and a player that posts them on its own
 * object. A player holds its exact collection type and reads the events straight from it, with no
 * test of the kind such as the med pack's consumable player makes. The collection has to be
 * assigned before a sound is asked for.
 */
#pragma once
#include "presentation/audio/AudioPlayer.h"
#include "presentation/audio/IEmitterAudioPlayer.h"

// The sounds of what a consumable leaves in the world.

class MedPackPropAudioCollection final : public AudioCollection {
    DESCRIBED(MedPackPropAudioCollection)

public:
    SoundEvent Use;
};

class MedPackPropAudioPlayer final : public AudioPlayer<MedPackPropAudioCollection> {
    ENGINE_COMPONENT(MedPackPropAudioPlayer)

public:
    void Use() { PostEvent(audioCollection->Use); }
};

class MolotovPropAudioCollection final : public AudioCollection {
    DESCRIBED(MolotovPropAudioCollection)

public:
    SoundEvent hitBreak, playFlameLoop, stopFlameLoop;
};

// Also an `IEmitterAudioPlayer`, so code that runs a burning area can start and stop the flames
// without knowing this type.
class MolotovPropAudioPlayer final : public AudioPlayer<MolotovPropAudioCollection>, public IEmitterAudioPlayer {
    ENGINE_COMPONENT(MolotovPropAudioPlayer)

public:
    // Apart from the flames: the loop does not start until `PlayEmitterAudio` is called.
    void BottleBreak() { PostEvent(audioCollection->hitBreak); }
    void PlayEmitterAudio() override { PostEvent(audioCollection->playFlameLoop); }
    // Stopping is itself an event, posted on the same object as the one that started the loop.
    void StopEmitterAudio() override { PostEvent(audioCollection->stopFlameLoop); }
};

class SentryGunPropAudioCollection final : public AudioCollection {
    DESCRIBED(SentryGunPropAudioCollection)

public:
    SoundEvent Shoot, Unfold;
};

class SentryGunPropAudioPlayer final : public AudioPlayer<SentryGunPropAudioCollection> {
    ENGINE_COMPONENT(SentryGunPropAudioPlayer)

public:
    // The prop's own event, separate from the `Shoot` that `ConsumableAudioCollection` declares
    // for the consumable.
    void Shoot() { PostEvent(audioCollection->Shoot); }
    void Unfold() { PostEvent(audioCollection->Unfold); }
};

class ShieldPropAudioCollection final : public AudioCollection {
    DESCRIBED(ShieldPropAudioCollection)

public:
    SoundEvent WearOf;
};

class ShieldPropAudioPlayer final : public AudioPlayer<ShieldPropAudioCollection> {
    ENGINE_COMPONENT(ShieldPropAudioPlayer)

public:
    // `WearOf` is also the name under which the field is described, so a rename has to cover both.
    void WearOff() { PostEvent(audioCollection->WearOf); }
};

class SpeedBoostPropAudioCollection final : public AudioCollection {
    DESCRIBED(SpeedBoostPropAudioCollection)

public:
    SoundEvent Use;
};

// The event is called `Use` as in the med pack's collection, but the two collections are unrelated
// types and cannot stand in for each other.
class SpeedBoostPropAudioPlayer final : public AudioPlayer<SpeedBoostPropAudioCollection> {
    ENGINE_COMPONENT(SpeedBoostPropAudioPlayer)

public:
    void Use() { PostEvent(audioCollection->Use); }
};
