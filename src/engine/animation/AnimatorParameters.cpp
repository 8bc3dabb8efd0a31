/*
 * Stores the parameters of one animator as parallel vectors, where one index stands for one
 * parameter in all of them. Every change of a value takes a fresh version, by which layers know
 * whether their cached results still hold. Triggers are cleared in two steps: transitions mark
 * them through `UseTriggers`, and `ClearUsedTriggers` resets them once the layers have advanced.
 */
#include "engine/animation/AnimatorParameters.h"

#include "engine/animation/AnimatorGraph.h"

#include <algorithm>
#include <atomic>
#include <bit>

namespace Engine {
namespace {

/// Shared by every set of parameters, whichever thread makes one.
uint64_t NewVersion() {
    static std::atomic<uint64_t> last = 0;
    // Relaxed order is enough, since only the uniqueness of the number matters. The first version
    // is 1, so 0 is not handed out.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

bool SameBits(float a, float b) {
    // Unlike `==`, this tells 0 from -0 and finds a NaN equal to itself, so writing the same NaN
    // again does not take a new version.
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

} // namespace

AnimatorParameters::AnimatorParameters() : _version(NewVersion()) {}

AnimatorParameters::AnimatorParameters(const AnimatorGraph& graph) : _version(NewVersion()) {
    // Each call must append to all five vectors, or the indices drift apart. If two parameters
    // share a hash, `Find` returns the earlier one.
    const auto add = [this](const std::string& name, Kind kind, float value) {
        _names.push_back(name);
        _hashes.push_back(AnimatorHash(name));
        _kinds.push_back(kind);
        _values.push_back(value);
        _used.push_back(false);
    };
    for (const auto& [name, value] : graph.floats) add(name, Kind::Float, value);
    for (const auto& [name, value] : graph.bools) add(name, Kind::Bool, value);
    for (const std::string& name : graph.triggers) add(name, Kind::Trigger, 0);
}

std::vector<AnimatorParameter> AnimatorParameters::All() const {
    std::vector<AnimatorParameter> all;
    all.reserve(_names.size());
    for (size_t i = 0; i < _names.size(); ++i) all.push_back({_names[i], _hashes[i], _kinds[i], _values[i]});
    return all;
}

int AnimatorParameters::Find(AnimatorKey name) const {
    const auto found = std::ranges::find(_hashes, name.hash);
    return found == _hashes.end() ? -1 : static_cast<int>(found - _hashes.begin());
}

float AnimatorParameters::Get(AnimatorKey name) const {
    const int place = Find(name);
    return place < 0 ? 0 : _values[place];
}

void AnimatorParameters::Set(AnimatorKey name, float value) {
    const int place = Find(name);
    // Writing an unchanged value keeps the version, so code may set a parameter every frame
    // without making the layers work anything out again.
    if (place < 0 || SameBits(_values[place], value)) return;
    _values[place] = value;
    _version = NewVersion();
}

float AnimatorParameters::Get(AnimatorKey name, int& lastPlace) const {
    // A place of -1 from an earlier miss becomes a huge index, fails the range check and leads to
    // a new search.
    const auto known = static_cast<size_t>(lastPlace);
    if (known < _hashes.size() && _hashes[known] == name.hash) return _values[known];
    lastPlace = Find(name);
    return lastPlace < 0 ? 0 : _values[lastPlace];
}

bool AnimatorParameters::Holds(const AnimatorCondition& condition) const {
    // No terms means true. A parameter that is missing reads as 0, so "not Name" and "Name < 1"
    // hold for it.
    return std::ranges::all_of(condition.terms, [this](const AnimatorCondition::Term& term) {
        const float value = Get(term.parameter, term.place);
        switch (term.test) {
        case AnimatorCondition::Test::Set: return value != 0;
        case AnimatorCondition::Test::NotSet: return value == 0;
        case AnimatorCondition::Test::Above: return value > term.threshold;
        case AnimatorCondition::Test::Below: return value < term.threshold;
        }
        return false;
    });
}

bool AnimatorParameters::NeedsTrigger(const AnimatorCondition& condition) const {
    return std::ranges::any_of(condition.terms, [this](const AnimatorCondition::Term& term) {
        const int place = Find(term.parameter);
        return place >= 0 && _kinds[place] == Kind::Trigger;
    });
}

void AnimatorParameters::UseTriggers(const AnimatorCondition& condition) {
    for (const AnimatorCondition::Term& term : condition.terms) {
        const int place = Find(term.parameter);
        if (place < 0 || _kinds[place] != Kind::Trigger) continue;
        // Only marked here: the value stays set, so that layers advanced later in this step can
        // still react to it.
        _used[place] = true;
        _anyUsed = true;
    }
}

void AnimatorParameters::ClearUsedTriggers() {
    if (!std::exchange(_anyUsed, false)) return;
    for (size_t i = 0; i < _used.size(); ++i) {
        // A trigger that code has already reset loses its mark but takes no new version.
        if (_used[i] && !SameBits(_values[i], 0)) {
            _values[i] = 0;
            _version = NewVersion();
        }
        _used[i] = false;
    }
}

} // namespace Engine
