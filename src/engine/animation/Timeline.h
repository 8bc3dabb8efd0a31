#pragma once
#include "engine/animation/AnimationPlayer.h"

namespace Engine {

/// Clips laid out in time. A clip drives its values from its start on, over those listed before it.
class Timeline final : public DataAsset {
    DESCRIBED(Timeline)

public:
    struct Cue {
        DESCRIBED(Cue)

        /// In seconds.
        float at = 0;
        Ref<AnimationClip> clip;
    };

    const std::vector<Cue>& Cues() const { return _cues; }

private:
    std::vector<Cue> _cues;
};

/// Plays a timeline once. At its end the last pose stays and the values are left to code.
class TimelinePlayer final : public AnimationPlayer {
    ENGINE_COMPONENT(TimelinePlayer)

public:
    Ref<Timeline> GetTimeline() const { return _timeline; }
    void SetTimeline(Ref<Timeline> timeline) { _timeline = timeline; }
    /// In seconds.
    float Time() const { return _time; }
    void SetTime(float seconds) { _time = seconds; }

    /// Goes on from `Time()`.
    void Play() { _playing = true; }
    /// Also rewinds.
    void Stop();
    bool IsPlaying() const { return _playing; }

    std::vector<Ref<AnimationClip>> Clips() const override;
    void OnEnabled() override;

private:
    void Advance(float seconds, std::vector<AnimationEvent>& events) override;
    void Pose() override;
    void OnPutAway() override { Stop(); }

    Ref<Timeline> _timeline;
    bool _playOnEnable = false;

    bool _playing = false;
    bool _moved = false;
    float _time = 0;
};

} // namespace Engine
