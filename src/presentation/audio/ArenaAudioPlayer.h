#pragma once
#include "presentation/audio/AudioPlayer.h"
#include "presentation/effects/FXHitMaterial.h"

class ArenaSharedAudioCollection final : public AudioCollection {
    DESCRIBED(ArenaSharedAudioCollection)

public:
    SoundEvent explosion, bulletImpact;
    SoundSwitch concrete, dirt, flesh, metal, snow, water, wood;
};

class ArenaAudioCollection final : public AudioCollection {
    DESCRIBED(ArenaAudioCollection)

public:
    SoundEvent startArenaAmbiance, stopArenaAmbiance;
    Ref<ArenaSharedAudioCollection> sharedAudio;
};

/// An arena's ambience, impacts and explosions. While one lives, a second destroys its own object.
class ArenaAudioPlayer final : public AudioPlayer<ArenaAudioCollection> {
    ENGINE_COMPONENT(ArenaAudioPlayer)

public:
    // Outside an arena these two are silent.
    static void PlayBulletImpact(FXHitMaterial materialHit, Ref<Engine::SceneObject> impactVfx);
    static void Explosion(Ref<Engine::SceneObject> object);
    const SoundSwitch& GetSwitchFromMaterial(FXHitMaterial materialHit) const;

    void InitializePlayer() override;
    void FinalizePlayer() override;
    void OnCreated() override;
    void OnDestroyed() override;

private:
    static inline Ref<ArenaAudioPlayer> instance;

    bool _holdsSharedAudio = false;
};

/// Sounds an explosion on its object at its first frame.
class PlayExplosionAudio final : public Engine::Component {
    ENGINE_COMPONENT(PlayExplosionAudio)

public:
    void OnStarted() override { ArenaAudioPlayer::Explosion(GetObject()); }
};
