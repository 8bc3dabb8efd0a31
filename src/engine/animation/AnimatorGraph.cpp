/*
 * Converts animator conditions and names between content text and their values, and lists the
 * fields of the graph types. A condition is split at white space, cut into terms at each "and",
 * and each term is matched by its word count; writing joins the terms in the same grammar, so the
 * text can be read again.
 */
#include "engine/animation/AnimatorGraph.h"

#include "base/JsonMapping.h"

#include <fmt/core.h>
#include <sstream>

using Engine::AnimatorCondition;
using Test = AnimatorCondition::Test;

namespace {

// The words "Forward", ">", "0.5" give the test `Above` with threshold 0.5. The sign must stand
// apart: "Forward>0.5" is a single word and so names a parameter.
AnimatorCondition::Term ReadTerm(const std::vector<std::string>& words, const Json& where) {
    if (words.size() == 1) return {words[0], Test::Set};
    if (words.size() == 2 && words[0] == "not") return {words[1], Test::NotSet};
    if (words.size() == 3 && (words[1] == ">" || words[1] == "<")) {
        const std::optional<Json> number = Json::TryParse(words[2]);
        // A third word that is no number falls through to the error below.
        if (number && number->IsNumber())
            return {words[0], words[1] == ">" ? Test::Above : Test::Below, number->AsFloat()};
    }
    throw JsonError("a condition is 'Name', 'not Name', 'Name > 1' or 'Name < 1', joined by 'and'", where);
}

std::string WriteTerm(const AnimatorCondition::Term& term) {
    const std::string& name = term.parameter.Text();
    if (term.test == Test::Set) return name;
    if (term.test == Test::NotSet) return "not " + name;
    return fmt::format("{} {} {}", name, term.test == Test::Above ? '>' : '<', term.threshold);
}

} // namespace

AnimatorCondition ValueCodec<AnimatorCondition>::Read(const Json& json) {
    AnimatorCondition condition;
    std::istringstream text(json.AsText());
    std::vector<std::string> words;
    for (std::string word; text >> word;) {
        if (word == "and")
            condition.terms.push_back(ReadTerm(std::exchange(words, {}), json));
        else
            words.push_back(word);
    }
    // The last term has no "and" after it. Empty text yields no terms, while "Jump and" still
    // comes here with no words, and `ReadTerm` rejects it.
    if (!words.empty() || !condition.terms.empty()) condition.terms.push_back(ReadTerm(words, json));
    return condition;
}

Json ValueCodec<AnimatorCondition>::Write(const AnimatorCondition& condition) {
    std::string text;
    // The separator goes before every term but the first.
    for (const AnimatorCondition::Term& term : condition.terms) text += (text.empty() ? "" : " and ") + WriteTerm(term);
    return text;
}

Engine::AnimatorName ValueCodec<Engine::AnimatorName>::Read(const Json& json) {
    return json.AsText();
}

Json ValueCodec<Engine::AnimatorName>::Write(const Engine::AnimatorName& name) {
    return name.Text();
}

namespace Engine {

DESCRIBE(AnimatorTransition, FIELDS(to, when, after, fade))
DESCRIBE(AnimatorState::BlendPoint, FIELDS(at, clip))
DESCRIBE(AnimatorState, OPTIONAL(clip), FIELDS(blend, blendX, blendY, speed, speedParameter, tag, transitions))
DESCRIBE(AnimatorLayer, FIELDS(states, fromAny, weight, mask))
DESCRIBE(AnimatorGraph, FIELDS(floats, bools, triggers, layers))

} // namespace Engine
