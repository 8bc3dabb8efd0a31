#pragma once
#include "engine/animation/AnimatorGraph.h"
#include "engine/animation/AnimatorParameters.h"
#include "engine/scene/SceneObject.h"

#include <array>

namespace Engine {

class PoseMixer;

/// Where one layer of an animator stands: its state, and those that are still fading out.
class LayerPlayback {
public:
    LayerPlayback(const AnimatorLayer& layer, const SceneObject& root);

    const std::string& StateName() const { return _current.state->first; }
    const AnimatorState& State() const { return _current.state->second; }
    float Progress() const { return _current.progress; }
    void SetWeight(float weight) { _weight = Math::Clamp01(weight); }

    /// Jumps to a state, whose next pose is exactly that at `progress`. False when the layer has no such state.
    bool Play(AnimatorKey state, float progress);
    void Advance(float seconds, AnimatorParameters& parameters, std::vector<AnimationEvent>& events);
    void Mix(PoseMixer& mixer, SceneObject& root, const AnimatorParameters& parameters) const;

    /// How fast a state's progress runs, and the clip whose events it sends.
    struct Pace {
        float progressPerSecond;
        /// Only this one sends events, or a diagonal run would sound every step twice.
        Ref<AnimationClip> strongest;
    };

private:
    using NamedState = std::pair<std::string, AnimatorState>;
    struct Playing {
        const NamedState* state;
        float progress = 0;
        /// Of a state that fades out: its part of all that does.
        float share = 1;
    };

    const NamedState* Find(AnimatorKey state) const;
    /// The transition to take now, if any. Which conditions hold is worked out again only once the state or a
    /// parameter has changed.
    const AnimatorTransition* DueTransition(const AnimatorParameters& parameters) const;
    /// Whether a transition from any state holds and may leave this one.
    bool Opens(const AnimatorTransition& fromAny, const AnimatorParameters& parameters) const;
    /// The same, each condition tested: for a state with more transitions than `DueTransition` keeps.
    const AnimatorTransition* DueTransitionAfresh(const AnimatorParameters& parameters) const;
    void Take(const AnimatorTransition& transition);
    /// Worked out again only once the state, its blend position or its speed parameter differ in any bit; the
    /// parameters are read again only once they have changed.
    Pace CurrentPace(const AnimatorParameters& parameters);

    const AnimatorLayer* _layer;
    std::vector<Ref<SceneObject>> _mask;
    float _weight;
    Playing _current;
    bool _justPlaced = true;
    std::vector<Playing> _fading;
    /// The current state's weight, and its growth per second.
    float _faded = 1;
    float _fadeRate = 0;
    /// The current state's pace and what it was worked out from: its blend position and speed factor, as bits.
    struct KeptPace {
        const NamedState* state = nullptr;
        /// The parameters', when last compared: while it stays, so do the inputs.
        uint64_t parametersVersion = 0;
        std::array<uint32_t, 3> inputs{};
        Pace pace{};
    };
    KeptPace _kept;
    /// Of the current state's transitions, from any state and then its own, those whose conditions held at a version
    /// of the parameters.
    struct Holding {
        const NamedState* state = nullptr;
        uint64_t parametersVersion = 0;
        uint64_t open = 0;
    };
    mutable Holding _holding;
};

} // namespace Engine
