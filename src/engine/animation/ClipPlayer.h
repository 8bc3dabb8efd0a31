#pragma once
#include "engine/animation/AnimationPlayer.h"

namespace Engine {

/// Plays one clip. When that ends, its last pose stays and the values are left to code.
class ClipPlayer final : public AnimationPlayer {
    ENGINE_COMPONENT(ClipPlayer)

public:
    Ref<AnimationClip> Clip() const { return _clip; }

    /// From the start.
    void Play();
    void Stop() { _playing = false; }
    bool IsPlaying() const { return _playing; }

    std::vector<Ref<AnimationClip>> Clips() const override { return {_clip}; }
    void OnEnabled() override;

private:
    void Advance(float seconds, std::vector<AnimationEvent>& events) override;
    void Pose() override;
    void OnPutAway() override { Stop(); }

    Ref<AnimationClip> _clip;
    bool _playOnEnable = true;

    bool _playing = false;
    bool _moved = false;
    float _progress = 0;
};

} // namespace Engine
