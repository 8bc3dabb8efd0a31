// How clips are written in content, and the checks that keep them and their graphs wired to what they animate.
#include "engine/animation/AnimatedValue.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorGraph.h"
#include "engine/math/Color.h"
#include "engine/pack/Pack.h"

#include <algorithm>
#include <fmt/core.h>

namespace Engine {
namespace {

// A number fills all four components and a bool sets the first. A shorter vector keeps 0 for z and
// 1 for w, so [2, 3] becomes (2, 3, 0, 1). Text is taken as a colour before anything else is
// tried.
Vector4 ReadKeyValue(PackContext& context, const Json& value) {
    if (value.IsText()) return FromJson<Color>(context.ResolveColor(value)).ToVector();
    if (value.IsBool()) return {value.AsBool() ? 1.0f : 0.0f};
    if (value.IsNumber()) return Vector4{1, 1, 1, 1} * value.AsFloat();
    const auto numbers = FromJson<std::vector<float>>(value);
    if (numbers.size() < 2 || numbers.size() > 4)
        throw JsonError("a key is a number, a bool, a vector or a colour", value);
    Vector4 result{0, 0, 0, 1};
    for (int i = 0; i < std::ssize(numbers); ++i) result[i] = numbers[i];
    return result;
}

/// One value for the whole clip, or a mapping from times to values.
void ReadKeys(PackContext& context, const Json& keys, AnimationTrack& track) {
    // A bare value becomes a single key at time 0, so it holds for the whole clip.
    if (!keys.IsObject()) return track.keys.push_back({0, ReadKeyValue(context, keys)});
    for (const auto& [name, value] : keys.Members()) {
        // Bools can't be blended, so a bool key makes the whole track step. This and "ease" write
        // the same field: whichever member comes later wins.
        if (value.IsBool()) track.ease = KeyEase::Step;
        if (name == "ease") {
            track.ease = context.Read<KeyEase>(value);
            continue;
        }
        // Times are member names, so "0.5" is parsed back into a number. They must strictly
        // increase: after 0.5, both 0.5 and 0.2 are refused, which keeps the keys sorted without a
        // sort.
        const std::optional<Json> time = Json::TryParse(name);
        if (!time || !time->IsNumber() || (!track.keys.empty() && time->AsFloat() <= track.keys.back().time))
            throw JsonError("'" + name + "' is not a time after that of the key before", value);
        track.keys.push_back({time->AsFloat(), ReadKeyValue(context, value)});
    }
    if (track.keys.empty()) throw JsonError("a track needs a key", keys);
}

// Turns the nested form, target to member to keys, into the flat list of tracks. {"Door":
// {"offset": 2}} gives one track with one key at time 0, valued (2, 2, 2, 2). Anything but a
// mapping passes through as it is, so a list of tracks may also be written out directly.
Json ExpandTracks(PackContext& context, const Json& targets) {
    if (!targets.IsObject()) return targets;
    std::vector<AnimationTrack> tracks;
    for (const auto& [target, members] : targets.Members()) {
        if (!members.IsObject()) throw JsonError("expected the animated members of '" + target + "'", members);
        for (const auto& [member, keys] : members.Members())
            ReadKeys(context, keys, tracks.emplace_back(AnimationTrack{target, member}));
    }
    return ToJson(tracks);
}

// Checks one player against the object it sits on. It keeps references to the context, the object
// and the JSON location, so it must not outlive them. Problems go through Report, which puts the
// object's path in front.
class AnimationCheck {
public:
    AnimationCheck(PackContext& context, AnimationPlayer& player, const Json& where)
        : _context(context), _object(player.GetObject()), _where(where) {}

    // Tracks are resolved with the same AnimatedValue::Find that PoseMixer binds with. The mixer
    // skips a track that finds nothing without a word, so this is where a misspelt target or
    // member shows up.
    void CheckClip(const AnimationClip& clip) {
        for (const AnimationTrack& track : clip.Tracks()) {
            if (!AnimatedValue::Find(_object, track))
                Report(
                    fmt::format("clip '{}' finds no '{}' to animate on '{}'", clip.Name(), track.member, track.target));
        }
        // Only the events are optional; the tracks above have been checked by now.
        if (clip.HasOptionalEvents()) return;
        for (const AnimationEvent& event : clip.Events()) {
            const auto receives = [&](Component* each) { return AnimationPlayer::FindEventMethod(*each, event); };
            // Receivers are looked for on the player's own object, not on its children, and one is
            // enough.
            if (std::ranges::none_of(_object.ComponentList(), receives))
                Report(fmt::format("no component receives the animation event '{}'", event.call));
        }
    }

    void CheckGraph(const AnimatorGraph& graph) {
        // Must come first: CheckParameter looks names up in this set, also for the transitions
        // checked below.
        _parameters = AnimatorParameters(graph);
        for (const auto& [name, layer] : graph.layers) {
            if (layer.states.empty()) Report(fmt::format("layer '{}' has no state", name));
            for (const std::string& masked : layer.mask) {
                if (!_object.FindDescendant(masked)) Report(fmt::format("the mask names no object: '{}'", masked));
            }
            CheckTransitions(layer, layer.fromAny);
            for (const AnimatorState& state : layer.states.Values()) {
                for (const AnimatorName* parameter : {&state.blendX, &state.blendY, &state.speedParameter})
                    CheckParameter(parameter->Text());
                CheckTransitions(layer, state.transitions);
            }
        }
    }

private:
    void CheckTransitions(const AnimatorLayer& layer, const std::vector<AnimatorTransition>& transitions) {
        for (const AnimatorTransition& transition : transitions) {
            if (!layer.states.Contains(transition.to.Text()))
                Report(fmt::format("unknown animator state '{}'", transition.to.Text()));
            for (const AnimatorCondition::Term& term : transition.when.terms) CheckParameter(term.parameter.Text());
        }
    }

    void CheckParameter(const std::string& name) {
        // An empty name means that the state leaves this blend axis or speed parameter unset,
        // which is allowed.
        if (!name.empty() && !_parameters.Has(name)) Report(fmt::format("unknown animator parameter '{}'", name));
    }

    void Report(const std::string& problem) { _context.Report(_object.Path() + ": " + problem, _where); }

    PackContext& _context;
    SceneObject& _object;
    const Json& _where;
    AnimatorParameters _parameters;
};

// Inactive objects are included, since a player that starts switched off needs its wiring just as
// much. Empty clip slots are skipped, and the graph is checked only for a player that is an
// Animator and has one.
void CheckAnimations(LatePackContext& context, SceneObject& root, const Json& where) {
    for (const Ref<AnimationPlayer> player : root.GetComponentsInChildren<AnimationPlayer>(Inactive::Include)) {
        AnimationCheck check(context, *player, where);
        for (const Ref<AnimationClip> clip : player->Clips()) {
            if (clip) check.CheckClip(*clip);
        }
        if (const auto animator = player.As<Animator>(); animator && animator->Graph())
            check.CheckGraph(*animator->Graph());
    }
}

} // namespace

PACK_VALUE_RULE(std::vector<AnimationTrack>, ExpandTracks);
PACK_CHECK(CheckAnimations);

} // namespace Engine
