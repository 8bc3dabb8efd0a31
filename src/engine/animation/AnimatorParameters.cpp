#include "engine/animation/AnimatorParameters.h"

#include "engine/animation/AnimatorGraph.h"

namespace Engine {

using Kind = AnimatorParameter::Kind;

AnimatorParameters::AnimatorParameters(const AnimatorGraph& graph) {
    const auto add = [this](const std::string& name, Kind kind, float value) {
        _parameters.push_back({name, AnimatorHash(name), kind, value});
        _hashes.push_back(_parameters.back().hash);
    };
    for (const auto& [name, value] : graph.floats) add(name, Kind::Float, value);
    for (const auto& [name, value] : graph.bools) add(name, Kind::Bool, value);
    for (const std::string& name : graph.triggers) add(name, Kind::Trigger, 0);
}

const AnimatorParameter* AnimatorParameters::Find(AnimatorKey name) const {
    const auto found = std::ranges::find(_hashes, name.hash);
    return found == _hashes.end() ? nullptr : &_parameters[found - _hashes.begin()];
}

float AnimatorParameters::Get(AnimatorKey name) const {
    const AnimatorParameter* parameter = Find(name);
    return parameter ? parameter->value : 0;
}

void AnimatorParameters::Set(AnimatorKey name, float value) {
    if (const AnimatorParameter* parameter = Find(name)) _parameters[parameter - _parameters.data()].value = value;
}

bool AnimatorParameters::Holds(const AnimatorCondition& condition) const {
    return std::ranges::all_of(condition.terms, [this](const AnimatorCondition::Term& term) {
        const float value = Get(term.parameter);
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
        const AnimatorParameter* parameter = Find(term.parameter);
        return parameter && parameter->kind == Kind::Trigger;
    });
}

void AnimatorParameters::UseTriggers(const AnimatorCondition& condition) {
    for (const AnimatorCondition::Term& term : condition.terms) {
        for (AnimatorParameter& parameter : _parameters) {
            if (parameter.kind == Kind::Trigger && parameter.hash == term.parameter.Hash()) parameter.used = true;
        }
    }
}

void AnimatorParameters::ClearUsedTriggers() {
    for (AnimatorParameter& parameter : _parameters) {
        if (std::exchange(parameter.used, false)) parameter.value = 0;
    }
}

} // namespace Engine
