/*
 * Holds the sounds of weapons and the components that post them. The common base covers shooting,
 * reloading, recall and knock, and the weapon types add only what differs. A reload is three
 * separate events, and their order comes from the caller, not from here.
 */
#pragma once
#include "presentation/audio/AudioPlayer.h"

class WeaponAnimationEvents;

class WeaponAudioCollection : public AudioCollection {
    DESCRIBED(WeaponAudioCollection)

public:
    // Common to all weapons; a sound that only some have goes into a subclass, so that the others
    // need not carry it.
    SoundEvent Shoot, ReloadStart, ReloadLoop, ReloadEnd, Recall, Knock;
};

class SniperAudioCollection final : public WeaponAudioCollection {
    DESCRIBED(SniperAudioCollection)

public:
    SoundEvent AfterShot;
};

class PumpShotgunAudioCollection final : public WeaponAudioCollection {
    DESCRIBED(PumpShotgunAudioCollection)

public:
    // A field of its own, unrelated to the sniper's of the same name, since the two collections
    // share only the base.
    SoundEvent AfterShot;
};

/// A weapon that is worked between shots.
class IWeaponAudioAfterShot {
public:
    virtual void PlayAfterShot() = 0;

protected:
    // Protected, so that nobody deletes a player through the interface, whose destructor is not
    // virtual.
    ~IWeaponAudioAfterShot() = default;
};

class WeaponAudioPlayer : public AudioPlayer<WeaponAudioCollection> {
    ENGINE_COMPONENT(WeaponAudioPlayer)

public:
    // Needs audioCollection to be set, as do the five methods after it.
    void PlayShoot() { PostEvent(audioCollection->Shoot); }
    void PlayReloadStart() { PostEvent(audioCollection->ReloadStart); }
    void PlayReloadLoop() { PostEvent(audioCollection->ReloadLoop); }
    void PlayReloadEnd() { PostEvent(audioCollection->ReloadEnd); }
    void PlayRecall() { PostEvent(audioCollection->Recall); }
    void PlayKnock() { PostEvent(audioCollection->Knock); }
    /// Replaces what the receiver did before.
    void SetAudioToAnimationEvents(WeaponAnimationEvents& receiver);
};

class PistolAudioPlayer final : public WeaponAudioPlayer {
    ENGINE_COMPONENT(PistolAudioPlayer)
};

class AssaultRifleAudioPlayer final : public WeaponAudioPlayer {
    ENGINE_COMPONENT(AssaultRifleAudioPlayer)
};

// Not final, because the pump shotgun extends it.
class ShotgunAudioPlayer : public WeaponAudioPlayer {
    ENGINE_COMPONENT(ShotgunAudioPlayer)
};

class SniperAudioPlayer final : public WeaponAudioPlayer, public IWeaponAudioAfterShot {
    ENGINE_COMPONENT(SniperAudioPlayer)

public:
    // The collection is held as the base type, which has no AfterShot, so the sniper's own type is
    // named here. A pump shotgun's collection would not match it.
    void PlayAfterShot() override { PostIfPresent(&SniperAudioCollection::AfterShot); }
};

class PumpShotgunAudioPlayer final : public ShotgunAudioPlayer, public IWeaponAudioAfterShot {
    ENGINE_COMPONENT(PumpShotgunAudioPlayer)

public:
    void PlayAfterShot() override { PostIfPresent(&PumpShotgunAudioCollection::AfterShot); }
};
