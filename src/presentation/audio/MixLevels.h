#pragma once
#include "engine/scene/Component.h"

namespace Engine {
class Slider;
}

/// Keeps the stored volumes and the sound in step with the two sliders, whose changes content binds to `SetMusicLvl`
/// and `SetSfxLvl`.
class MixLevels final : public Engine::Component {
    ENGINE_COMPONENT(MixLevels)

public:
    /// Moves the sliders to the stored volumes.
    void GetSoundLevels();
    void SetMusicLvl(float level);
    /// Voices follow it too.
    void SetSfxLvl(float level);

    void OnFrame() override;

private:
    bool CanPlay() const;

    Ref<Engine::Slider> musicSlider;
    Ref<Engine::Slider> sfxSlider;
    /// Seconds since the last test sound.
    float cooldown = 0;
};
