#pragma once
#include "core/AudioClipGroup.h"
#include "presentation/audio/AudioPlayer.h"

/// Plain clips for the steps on one kind of surface.
struct Footsteps {
    DESCRIBED(Footsteps)

    std::string SurfaceTag = "Untagged";
    std::vector<Framework::AudioClipInfo> stepSounds;
};

class FootstepsAudioCollection final : public AudioCollection {
    DESCRIBED(FootstepsAudioCollection)

public:
    SoundEvent footstepSound;
    SoundSwitch concreteSwitch, metalSwitch, sandSwitch, snowSwitch;
};

class FootStepAudioPlayer final : public AudioPlayer<FootstepsAudioCollection> {
    ENGINE_COMPONENT(FootStepAudioPlayer)

public:
    void PlayLandSound() { PostEvent(audioCollection->footstepSound); }
    void PlayJumpSound() {}
    /// By the ground's tag; any that is not exactly "Metal", "Snow" or "Sand" sounds like concrete.
    void PlayFootstepSounds(const std::string& groundMaterial);

private:
    const SoundSwitch& SwitchFor(std::string_view groundMaterial) const;

    const SoundSwitch* lastSwitch = nullptr;
};
