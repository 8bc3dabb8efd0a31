#pragma once
#include "base/OrderedMap.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorKey.h"

namespace Engine {

/// In content a text such as "Jump and not Grounded and Forward > 0.5". An empty one always holds.
struct AnimatorCondition {
    enum class Test { Set, NotSet, Above, Below };
    struct Term {
        AnimatorName parameter;
        Test test = Test::Set;
        float threshold = 0;
        /// Where the parameter was last found among an animator's, which every animator of one graph shares.
        mutable int place = 0;
    };

    std::vector<Term> terms;
};

struct AnimatorTransition {
    DESCRIBED(AnimatorTransition)

    AnimatorName to;
    AnimatorCondition when;
    /// The progress that the state must have made first; 1 is the end of its clip.
    float after = 0;
    /// Seconds of cross-fade.
    float fade = 0;
};

struct AnimatorState {
    DESCRIBED(AnimatorState)

    struct BlendPoint {
        DESCRIBED(BlendPoint)

        Vector2 at;
        Ref<AnimationClip> clip;
    };

    /// With neither a clip nor a blend, the state lets the layers below show.
    Ref<AnimationClip> clip;
    /// Clips mixed, in step, by how near the floats `blendX` and (if named) `blendY` are to their points.
    std::vector<BlendPoint> blend;
    AnimatorName blendX, blendY;
    float speed = 1;
    /// A float that multiplies the speed.
    AnimatorName speedParameter;
    AnimatorName tag;
    /// The first that holds is taken.
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    DESCRIBED(AnimatorLayer)

    /// The first is where the layer starts.
    OrderedMap<std::string, AnimatorState> states;
    /// Tried first, from every state. One that needs no trigger does not restart the state that it leads to.
    std::vector<AnimatorTransition> fromAny;
    float weight = 1;
    /// Names of the objects that it may move, with all below them; everything when empty.
    std::vector<std::string> mask;
};

/// The states and transitions that an `Animator` follows. See docs/models.md.
class AnimatorGraph final : public DataAsset {
    DESCRIBED(AnimatorGraph)

public:
    /// With their first values.
    OrderedMap<std::string, float> floats;
    OrderedMap<std::string, bool> bools;
    /// A trigger stays set until a transition uses it.
    std::vector<std::string> triggers;
    /// Each lies over those before it.
    OrderedMap<std::string, AnimatorLayer> layers;
};

} // namespace Engine

DECLARE_VALUE_CODEC(Engine::AnimatorCondition);
DECLARE_VALUE_CODEC(Engine::AnimatorName);
