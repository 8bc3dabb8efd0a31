/*
 * Gives every consumable a shoot and a recall event, and some of them further ones for their
 * effects. The players all hold their collection as the common base type, so they reach the
 * further events through `PostIfPresent`, which stays silent when the assigned collection is of
 * another kind. The effect interfaces let the base player find out at run time which effects its
 * subclass can play.
 */
#pragma once
#include "presentation/audio/AudioPlayer.h"

class ConsumableAnimationEvents;

class ConsumableAudioCollection : public AudioCollection {
    DESCRIBED(ConsumableAudioCollection)

public:
    SoundEvent Recall, Shoot;
};

// Has just the inherited events, so the plain `ConsumableAudioPlayer` can play all of them.
class GrenadeAudioCollection final : public ConsumableAudioCollection {
    DESCRIBED(GrenadeAudioCollection)
};

class MolotovAudioCollection final : public ConsumableAudioCollection {
    DESCRIBED(MolotovAudioCollection)
};

class SentryGunAudioCollection final : public ConsumableAudioCollection {
    DESCRIBED(SentryGunAudioCollection)
};

class ShieldAudioCollection final : public ConsumableAudioCollection {
    DESCRIBED(ShieldAudioCollection)
};

class MedPackAudioCollection final : public ConsumableAudioCollection {
    DESCRIBED(MedPackAudioCollection)

public:
    SoundEvent fx1_Injection, fx2_Healing; // NOLINT(readability-identifier-naming): the sounds' keys
};

class SpeedBoostAudioCollection final : public ConsumableAudioCollection {
    DESCRIBED(SpeedBoostAudioCollection)

public:
    SoundEvent fx1PlayActivateSfx, stopActivateSfx, wearOff;
};

// Marks a player that has a first effect sound; `SetAudioToAnimationEvents` looks for it with a
// cast.
class IConsumableAudioFx1 {
public:
    virtual void PlayFx1() = 0;

protected:
    // Protected and not virtual, so code that holds just the interface cannot delete the player
    // through it.
    ~IConsumableAudioFx1() = default;
};

class IConsumableAudioFx2 {
public:
    virtual void PlayFx2() = 0;

protected:
    ~IConsumableAudioFx2() = default;
};

// Works with any collection derived from the common base, since it posts only the two events
// declared there.
class ConsumableAudioPlayer : public AudioPlayer<ConsumableAudioCollection> {
    ENGINE_COMPONENT(ConsumableAudioPlayer)

public:
    void PlayShoot() { PostEvent(audioCollection->Shoot); }
    void PlayRecall() { PostEvent(audioCollection->Recall); }
    /// Replaces what the receiver did before.
    void SetAudioToAnimationEvents(ConsumableAnimationEvents& receiver);
};

class MedPackAudioPlayer final : public ConsumableAudioPlayer, public IConsumableAudioFx1, public IConsumableAudioFx2 {
    ENGINE_COMPONENT(MedPackAudioPlayer)

public:
    // Silent unless the assigned collection is a `MedPackAudioCollection`.
    void PlayFx1() override { PostIfPresent(&MedPackAudioCollection::fx1_Injection); }
    void PlayFx2() override { PostIfPresent(&MedPackAudioCollection::fx2_Healing); }
};

// Has no second effect, so connecting it leaves the receiver's `fx2` as it was.
class SpeedBoostAudioPlayer final : public ConsumableAudioPlayer, public IConsumableAudioFx1 {
    ENGINE_COMPONENT(SpeedBoostAudioPlayer)

public:
    void PlayFx1() override { PostIfPresent(&SpeedBoostAudioCollection::fx1PlayActivateSfx); }
    // Belongs to no effect interface, so `SetAudioToAnimationEvents` does not connect it; the same
    // goes for `PlayWearOff`.
    void StopActivateSound() { PostIfPresent(&SpeedBoostAudioCollection::stopActivateSfx); }
    void PlayWearOff() { PostIfPresent(&SpeedBoostAudioCollection::wearOff); }
};
