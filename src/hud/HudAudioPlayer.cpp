/*
 * Posts the HUD's sounds through one live player: the static calls hand Post a pointer to a
 * collection member, and Post reads that event from the instance that OnCreated registered.
 */
#include "hud/HudAudioPlayer.h"

#include "base/Fields.h"

DESCRIBE(HudAudioCollection, FIELDS(matchStartStinger, spawnStinger, deathStinger, countdownStinger,
                                    stopCountdownStinger, winMatchStinger, loseMatchStinger, startMatchEndLoopStinger,
                                    stopMatchEndLoopStinger, headshot, doubleKill, tripleKill, quadraKill, multiKill))
DESCRIBE(HudAudioPlayer, FIELDS(audioCollection))

void HudAudioPlayer::OnCreated() {
    // A second player destroys its whole scene object and returns before the base set-up, so the
    // first one stays registered.
    if (_instance && _instance != Ref(this)) return Destroy(GetObject());
    _instance = this;
    AudioPlayer::OnCreated();
}

void HudAudioPlayer::OnStarted() {
    AudioPlayer::OnStarted();
    MatchStartStinger();
}

void HudAudioPlayer::OnDestroyed() {
    // A second player that gave way leaves the first one's loop alone.
    if (_instance != Ref(this)) return;
    // Posted before the base class is torn down, because it still goes out through this player.
    StopMatchEndLoopStinger();
    AudioPlayer::OnDestroyed();
}

void HudAudioPlayer::Post(SoundEvent HudAudioCollection::* event) {
    if (_instance) _instance->PostEvent((*_instance->audioCollection).*event);
}

void HudAudioPlayer::WinMatchStinger() {
    // The countdown is stopped first, so that it does not run on under the result.
    Post(&HudAudioCollection::stopCountdownStinger);
    Post(&HudAudioCollection::winMatchStinger);
}

void HudAudioPlayer::TieMatchStinger() {
    LoseMatchStinger();
}

void HudAudioPlayer::LoseMatchStinger() {
    Post(&HudAudioCollection::stopCountdownStinger);
    Post(&HudAudioCollection::loseMatchStinger);
}

void HudAudioPlayer::StopMatchEndLoopStinger() {
    Post(&HudAudioCollection::stopMatchEndLoopStinger);
}
