/*
 * Gives each ultimate prop a collection of sounds and a final component that posts them. Most come
 * as start and stop pairs, and the caller has to keep these balanced, since no player here
 * remembers whether its sound is running. The rocket and the shock wave override life-cycle hooks
 * and need no caller.
 */
#pragma once
#include "presentation/audio/AudioPlayer.h"
#include "presentation/audio/IEmitterAudioPlayer.h"

// The sounds of what an ultimate leaves in the world.

class AgentUltimatePropAudioCollection final : public AudioCollection {
    DESCRIBED(AgentUltimatePropAudioCollection)

public:
    // Two separate events: stopping is itself an event to post, so a collection with only the
    // first filled has no way to end the sound.
    SoundEvent startMovement, stopMovement;
};

class AgentUltimatePropAudioPlayer final : public AudioPlayer<AgentUltimatePropAudioCollection> {
    ENGINE_COMPONENT(AgentUltimatePropAudioPlayer)

public:
    // Neither call checks for an earlier one, so two starts in a row post the event twice.
    void StartMovement() { PostEvent(audioCollection->startMovement); }
    void StopMovement() { PostEvent(audioCollection->stopMovement); }
};

class DronePilotUltimatePropAudioCollection final : public AudioCollection {
    DESCRIBED(DronePilotUltimatePropAudioCollection)

public:
    SoundEvent startLaserShoot, stopLaserShoot;
};

class DronePilotUltimatePropAudioPlayer final : public AudioPlayer<DronePilotUltimatePropAudioCollection> {
    ENGINE_COMPONENT(DronePilotUltimatePropAudioPlayer)

public:
    // Unlike the other props here, the laser passes an object of the caller's choice along with
    // the event.
    void StartLaserShoot(Ref<Engine::SceneObject> target) { PostEvent(audioCollection->startLaserShoot, target); }
    void StopLaserShoot(Ref<Engine::SceneObject> target) { PostEvent(audioCollection->stopLaserShoot, target); }
};

class PoisonUltimatePropAudioCollection final : public AudioCollection {
    DESCRIBED(PoisonUltimatePropAudioCollection)

public:
    SoundEvent startPoisonLeak, stopPoisonLeak;
};

// Through IEmitterAudioPlayer the code that runs an emitter can start and stop the leak without
// knowing this type.
class PoisonUltimatePropAudioPlayer final : public AudioPlayer<PoisonUltimatePropAudioCollection>,
                                            public IEmitterAudioPlayer {
    ENGINE_COMPONENT(PoisonUltimatePropAudioPlayer)

public:
    void PlayEmitterAudio() override { PostEvent(audioCollection->startPoisonLeak); }
    void StopEmitterAudio() override { PostEvent(audioCollection->stopPoisonLeak); }
};

class SoldierUltimatePropAudioCollection final : public AudioCollection {
    DESCRIBED(SoldierUltimatePropAudioCollection)

public:
    SoundEvent StartMissileFlight, StopMissileFlight;
};

/// A rocket's motor, from its first frame to its end.
class SoldierUltimatePropAudioPlayer final : public AudioPlayer<SoldierUltimatePropAudioCollection> {
    ENGINE_COMPONENT(SoldierUltimatePropAudioPlayer)

public:
    // Shares its name with the collection's field: the method posts, the field names the sound.
    void StartMissileFlight() { PostEvent(audioCollection->StartMissileFlight); }
    void StopMissileFlight() { PostEvent(audioCollection->StopMissileFlight); }

    // An override replaces the base's hook, so both of these must call the base themselves.
    void OnStarted() override;
    void OnDestroyed() override;
};

class TankUltimatePropAudioCollection final : public AudioCollection {
    DESCRIBED(TankUltimatePropAudioCollection)

public:
    SoundEvent fx2_soundWave; // NOLINT(readability-identifier-naming): the sound's key
};

/// A shock wave, at its first frame.
class TankUltimatePropAudioPlayer final : public AudioPlayer<TankUltimatePropAudioCollection> {
    ENGINE_COMPONENT(TankUltimatePropAudioPlayer)

public:
    // A single event without a stop, posted by OnStarted and also open to other callers.
    void PlaySoundWave() { PostEvent(audioCollection->fx2_soundWave); }

    void OnStarted() override;
};
