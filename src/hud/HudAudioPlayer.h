/*
 * Offers the HUD's sounds as static calls, so that a caller needs no reference to the player. The
 * calls name members of the collection, and the private Post plays them from the collection of the
 * one registered instance.
 */
#pragma once
#include "presentation/audio/AudioPlayer.h"

/// The HUD's sound events. A tie sounds like a defeat.
class HudAudioCollection final : public AudioCollection {
    DESCRIBED(HudAudioCollection)

public:
    // These share the one type SoundEvent because Post takes a pointer to a member of that type.
    SoundEvent matchStartStinger, spawnStinger, deathStinger, countdownStinger, stopCountdownStinger, winMatchStinger,
        loseMatchStinger, startMatchEndLoopStinger, stopMatchEndLoopStinger, headshot, doubleKill, tripleKill,
        quadraKill, multiKill;
};

/// The one sound player of the HUD. Without it every call plays nothing.
class HudAudioPlayer final : public AudioPlayer<HudAudioCollection> {
    ENGINE_COMPONENT(HudAudioPlayer)

public:
    static bool IsValid() { return _instance != nullptr; }

    static void MatchStartStinger() { Post(&HudAudioCollection::matchStartStinger); }
    static void SpawnStinger() { Post(&HudAudioCollection::spawnStinger); }
    static void DeathStinger() { Post(&HudAudioCollection::deathStinger); }
    // No call here stops the countdown by itself: the win and lose calls post its stop event.
    static void CountdownStinger() { Post(&HudAudioCollection::countdownStinger); }
    static void WinMatchStinger();
    static void TieMatchStinger();
    static void LoseMatchStinger();
    // Starts the loop that StopMatchEndLoopStinger ends; OnDestroyed posts that stop as well.
    static void MatchEndLoopStinger() { Post(&HudAudioCollection::startMatchEndLoopStinger); }
    static void StopMatchEndLoopStinger();
    static void PlayFeedbackHeadShot() { Post(&HudAudioCollection::headshot); }
    static void PlayFeedbackDoubleKill() { Post(&HudAudioCollection::doubleKill); }
    static void PlayFeedbackTripleKill() { Post(&HudAudioCollection::tripleKill); }
    static void PlayFeedbackQuadraKill() { Post(&HudAudioCollection::quadraKill); }
    static void PlayFeedbackMultiKill() { Post(&HudAudioCollection::multiKill); }

    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

private:
    static void Post(SoundEvent HudAudioCollection::* event);

    // Set by OnCreated, which also uses it to tell a second player from the first.
    static inline Ref<HudAudioPlayer> _instance;
};
