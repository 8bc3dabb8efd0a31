/*
 * Pairs collections of ultimate sounds with the components that play them. The shared base covers
 * shooting and recall, and the per-character types mostly serve to give each its own described
 * type. Extra effects come in through small interfaces, which SetAudioToAnimationEvents discovers
 * at run time, so a new effect needs both the interface on the player and a sound in its
 * collection.
 */
#pragma once
#include "presentation/audio/AudioPlayer.h"

class UltimateAnimationEvents;

class UltimateAudioCollection : public AudioCollection {
    DESCRIBED(UltimateAudioCollection)

public:
    // Shared by all the collections below; sounds of a single character belong in its own
    // subclass, as with the tank.
    SoundEvent Recall, Shoot;
};

class AgentUltimateAudioCollection final : public UltimateAudioCollection {
    DESCRIBED(AgentUltimateAudioCollection)
};

class DronePilotUltimateAudioCollection final : public UltimateAudioCollection {
    DESCRIBED(DronePilotUltimateAudioCollection)
};

class PoisonUltimateAudioCollection final : public UltimateAudioCollection {
    DESCRIBED(PoisonUltimateAudioCollection)
};

class ResearcherUltimateAudioCollection final : public UltimateAudioCollection {
    DESCRIBED(ResearcherUltimateAudioCollection)
};

class SoldierUltimateAudioCollection final : public UltimateAudioCollection {
    DESCRIBED(SoldierUltimateAudioCollection)
};

class TankUltimateAudioCollection final : public UltimateAudioCollection {
    DESCRIBED(TankUltimateAudioCollection)

public:
    SoundEvent Fx1_Charge; // NOLINT(readability-identifier-naming): the sound's key
};

// The destructor is protected and not virtual, so a player can be called through this interface
// but not deleted through it. The same holds for the two interfaces that follow.
class IUltimateAudioFx1 {
public:
    virtual void PlayFx1() = 0;

protected:
    ~IUltimateAudioFx1() = default;
};

class IUltimateAudioFx2 {
public:
    virtual void PlayFx2() = 0;

protected:
    ~IUltimateAudioFx2() = default;
};

class IUltimateAudioFx3 {
public:
    virtual void PlayFx3() = 0;

protected:
    ~IUltimateAudioFx3() = default;
};

// Sees its collection as the base type, so only Recall and Shoot can be reached directly. A
// subclass has to name its own collection type to reach more.
class UltimateAudioPlayer : public AudioPlayer<UltimateAudioCollection> {
    ENGINE_COMPONENT(UltimateAudioPlayer)

public:
    // Reads the collection without a test, so audioCollection must be set before an event arrives.
    void PlayShoot() { PostEvent(audioCollection->Shoot); }
    void PlayRecall() { PostEvent(audioCollection->Recall); }
    /// Replaces what the receiver did before.
    void SetAudioToAnimationEvents(UltimateAnimationEvents& receiver);
};

class AgentUltimateAudioPlayer final : public UltimateAudioPlayer {
    ENGINE_COMPONENT(AgentUltimateAudioPlayer)
};

class DronePilotUltimateAudioPlayer final : public UltimateAudioPlayer {
    ENGINE_COMPONENT(DronePilotUltimateAudioPlayer)
};

class PoisonUltimateAudioPlayer final : public UltimateAudioPlayer {
    ENGINE_COMPONENT(PoisonUltimateAudioPlayer)
};

class ResearcherUltimateAudioPlayer final : public UltimateAudioPlayer {
    ENGINE_COMPONENT(ResearcherUltimateAudioPlayer)
};

class SoldierUltimateAudioPlayer final : public UltimateAudioPlayer {
    ENGINE_COMPONENT(SoldierUltimateAudioPlayer)
};

// Inheriting the interface is what gets fx1 connected; PlayFx1 alone would not be found by the
// cast.
class TankUltimateAudioPlayer final : public UltimateAudioPlayer, public IUltimateAudioFx1 {
    ENGINE_COMPONENT(TankUltimateAudioPlayer)

public:
    // Fx1_Charge is not part of the base collection, so it is named by a member pointer of the
    // tank's own type.
    void PlayFx1() override { PostIfPresent(&TankUltimateAudioCollection::Fx1_Charge); }
};
