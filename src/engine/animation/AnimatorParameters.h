#pragma once
#include "engine/animation/AnimatorKey.h"

#include <vector>

namespace Engine {

class AnimatorGraph;
struct AnimatorCondition;

struct AnimatorParameter {
    enum class Kind { Float, Bool, Trigger };

    std::string name;
    int hash = 0;
    Kind kind = Kind::Float;
    /// 0 or 1 for a bool or trigger.
    float value = 0;
    /// A transition has used this trigger; it stays set until every layer has seen it.
    bool used = false;
};

/// The values that steer a graph. A name that the graph lacks reads as 0 and ignores writes.
class AnimatorParameters {
public:
    AnimatorParameters() = default;
    explicit AnimatorParameters(const AnimatorGraph& graph);

    const std::vector<AnimatorParameter>& All() const { return _parameters; }
    const AnimatorParameter* Find(AnimatorKey name) const;
    float Get(AnimatorKey name) const;
    void Set(AnimatorKey name, float value);

    bool Holds(const AnimatorCondition& condition) const;
    bool NeedsTrigger(const AnimatorCondition& condition) const;
    void UseTriggers(const AnimatorCondition& condition);
    void ClearUsedTriggers();

private:
    std::vector<AnimatorParameter> _parameters;
    /// Each one's hash, in the same order: a search reads a few bytes a parameter, not a whole record.
    std::vector<int> _hashes;
};

} // namespace Engine
