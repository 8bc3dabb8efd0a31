/*
 * Registers the sounds of ultimate props and ties two of them to the life of their object. The
 * rocket starts its flight sound when it starts and stops it when it is destroyed, and the shock
 * wave sounds once at its start; the other props wait for a caller.
 */
#include "presentation/audio/UltimatePropAudio.h"

#include "base/Fields.h"

DESCRIBE(AgentUltimatePropAudioCollection, FIELDS(startMovement, stopMovement))
DESCRIBE(AgentUltimatePropAudioPlayer, FIELDS(audioCollection), METHODS(StartMovement, StopMovement))
DESCRIBE(DronePilotUltimatePropAudioCollection, FIELDS(startLaserShoot, stopLaserShoot))
DESCRIBE(DronePilotUltimatePropAudioPlayer, FIELDS(audioCollection))
DESCRIBE(PoisonUltimatePropAudioCollection, FIELDS(startPoisonLeak, stopPoisonLeak))
DESCRIBE(PoisonUltimatePropAudioPlayer, FIELDS(audioCollection), METHODS(PlayEmitterAudio, StopEmitterAudio))
DESCRIBE(SoldierUltimatePropAudioCollection, FIELDS(StartMissileFlight, StopMissileFlight))
DESCRIBE(SoldierUltimatePropAudioPlayer, FIELDS(audioCollection), METHODS(StartMissileFlight, StopMissileFlight))
DESCRIBE(TankUltimatePropAudioCollection, FIELDS(fx2_soundWave))
DESCRIBE(TankUltimatePropAudioPlayer, FIELDS(audioCollection), METHODS(PlaySoundWave))

void SoldierUltimatePropAudioPlayer::OnStarted() {
    // The base starts first, and the sound is posted through it only afterwards.
    AudioPlayer::OnStarted();
    StartMissileFlight();
}

void SoldierUltimatePropAudioPlayer::OnDestroyed() {
    // The stop goes out before the base handles the destruction. Without it nothing here would end
    // the flight sound.
    StopMissileFlight();
    AudioPlayer::OnDestroyed();
}

void TankUltimatePropAudioPlayer::OnStarted() {
    AudioPlayer::OnStarted();
    PlaySoundWave();
}
