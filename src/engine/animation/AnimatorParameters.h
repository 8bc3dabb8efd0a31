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
};

/// The values that steer a graph. A name that the graph lacks reads as 0 and ignores writes.
class AnimatorParameters {
public:
    AnimatorParameters();
    explicit AnimatorParameters(const AnimatorGraph& graph);

    /// A copy, with the values now.
    std::vector<AnimatorParameter> All() const;
    bool Has(AnimatorKey name) const { return Find(name) >= 0; }
    float Get(AnimatorKey name) const;
    void Set(AnimatorKey name, float value);

    /// New whenever a value changes in any bit, and never the same for two sets of values, copies aside: what was
    /// worked out from the values at one version holds while it stays.
    uint64_t Version() const { return _version; }

    bool Holds(const AnimatorCondition& condition) const;
    bool NeedsTrigger(const AnimatorCondition& condition) const;
    /// A transition has used the triggers of its condition; they stay set until every layer has seen them.
    void UseTriggers(const AnimatorCondition& condition);
    void ClearUsedTriggers();

private:
    using Kind = AnimatorParameter::Kind;

    /// The place of a name, or -1.
    int Find(AnimatorKey name) const;
    /// Looks first where the name was found last time.
    float Get(AnimatorKey name, int& lastPlace) const;

    // Side by side, since each frame reads every animator's: its hashes and values take a line or two of the cache.
    std::vector<int> _hashes;
    std::vector<float> _values;
    std::vector<Kind> _kinds;
    std::vector<bool> _used;
    bool _anyUsed = false;
    std::vector<std::string> _names;
    uint64_t _version;
};

} // namespace Engine
