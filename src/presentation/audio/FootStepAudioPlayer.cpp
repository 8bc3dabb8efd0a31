/*
 * Chooses a sound switch by the ground's tag and sets it on the player's object, then posts the
 * one step event that all surfaces share.
 */
#include "presentation/audio/FootStepAudioPlayer.h"

#include "base/Fields.h"
#include "engine/audio/AudioClip.h"

DESCRIBE(Footsteps, FIELDS(SurfaceTag, stepSounds))
DESCRIBE(FootstepsAudioCollection, FIELDS(footstepSound, concreteSwitch, metalSwitch, sandSwitch, snowSwitch))
DESCRIBE(FootStepAudioPlayer, FIELDS(audioCollection), METHODS(PlayLandSound, PlayJumpSound, PlayFootstepSounds))

void FootStepAudioPlayer::PlayFootstepSounds(const std::string& groundMaterial) {
    const SoundSwitch& ground = SwitchFor(groundMaterial);
    // Set before the event is posted, so that this very step has the right surface. It is skipped
    // while the surface stays the same: Metal, Metal, Snow sets it twice. The null start makes the
    // first step set it too.
    if (std::exchange(lastSwitch, &ground) != &ground) ground.SetSwitch(GetObject());
    PostEvent(audioCollection->footstepSound);
}

const SoundSwitch& FootStepAudioPlayer::SwitchFor(std::string_view groundMaterial) const {
    if (groundMaterial == "Metal") return audioCollection->metalSwitch;
    if (groundMaterial == "Snow") return audioCollection->snowSwitch;
    if (groundMaterial == "Sand") return audioCollection->sandSwitch;
    return audioCollection->concreteSwitch;
}
