/*
 * Drives a stack of `LayerPlayback`s from one graph and one set of parameters. Layers and
 * parameters are built on first use and again whenever `_prepared` is cleared, so public calls go
 * through `Prepare` before they touch either. Each step advances the layers in order, then clears
 * the triggers they used; posing mixes the same layers, applies the result and lets the limbs and
 * `IkPass` adjust it.
 */
#include "engine/animation/Animator.h"

#include "base/Fields.h"
#include "engine/animation/LayerPlayback.h"
#include "engine/animation/Limb.h"
#include "engine/animation/PoseMixer.h"

namespace Engine {

DESCRIBE(Animator, FIELDS(_graph), METHODS(Trigger, PlayState, Rebind))

Animator::Animator() = default;
Animator::~Animator() = default;

// Without a graph this leaves no layers and no parameters, and it runs through again at the next
// call, so a graph that has gone is noticed here.
void Animator::Prepare() {
    // The layers point into the graph, which goes when its bundle is unloaded.
    if (std::exchange(_prepared, true) && _graph) return;
    _layers.clear();
    _parameters = _graph ? AnimatorParameters(*_graph) : AnimatorParameters();
    if (!_graph) return;
    for (const AnimatorLayer& layer : _graph->layers.Values()) _layers.emplace_back(layer, GetObject());
}

AnimatorParameters& Animator::Values() {
    Prepare();
    return _parameters;
}

LayerPlayback* Animator::FindLayer(int index) {
    Prepare();
    return index >= 0 && index < std::ssize(_layers) ? &_layers[index] : nullptr;
}

void Animator::SetGraph(Ref<AnimatorGraph> graph) {
    if (graph == _graph) return;
    // Read before the graph changes, since `Values` may itself have to prepare the old one.
    const AnimatorParameters before = Values();
    _graph = graph;
    _prepared = false;
    // The first `SetFloat` prepares the new graph. Bools and triggers travel as 0 or 1, and names
    // that the new graph lacks are ignored.
    for (const AnimatorParameter& parameter : before.All()) SetFloat(parameter.hash, parameter.value);
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (LayerPlayback* playback = FindLayer(layer)) playback->SetWeight(weight);
}

void Animator::Play(AnimatorKey state, float progress) {
    Prepare();
    for (LayerPlayback& layer : _layers) {
        // Layers after the first match keep their states.
        if (layer.Play(state, progress)) return;
    }
    throw Error(ErrorKind::KeyNotFound, "The animator of " + GetObject().Path() + " has no such state");
}

std::string Animator::StateName(int layer) {
    const LayerPlayback* playback = FindLayer(layer);
    return playback ? playback->StateName() : "";
}

bool Animator::StateHasTag(int layer, AnimatorKey tag) {
    const LayerPlayback* playback = FindLayer(layer);
    return playback && tag == playback->State().tag;
}

void Animator::Rebind() {
    // Dropping the preparation is enough: the update below builds first values and states again,
    // then poses without moving time.
    _prepared = false;
    Update(0);
}

Ref<SceneObject> Animator::Bone(HumanBone bone) const {
    return FindBone(GetObject(), bone);
}

void Animator::FindRig() {
    // The search runs once per animator; `Rebind` and a new graph keep the limbs found.
    if (std::exchange(_rigFound, true)) return;
    for (const HumanBone bone : EnumValues<HumanBone>()) {
        if (const auto limb = Limb::Find(GetObject(), bone)) _limbs.push_back(*limb);
    }
    // A rig without limbs pins nothing.
    if (_limbs.empty()) return;
    for (const HumanBone bone : EnumValues<HumanBone>()) {
        const Ref<SceneObject> object = Bone(bone);
        if (!object) continue;
        for (const char* member : {"position", "rotation"}) Mixer().Pin(AnimatedValue::Of(*object, member).value());
    }
}

void Animator::ReachFor(HumanBone end, Vector3 position, Quaternion rotation, float weight) {
    FindRig();
    const auto limb = std::ranges::find(_limbs, end, &Limb::End);
    // An end that the rig lacks, or a weight of 0 or less, leaves the pose alone.
    if (limb != _limbs.end() && weight > 0) limb->Reach(position, rotation, weight);
}

std::vector<Ref<AnimationClip>> Animator::Clips() const {
    std::vector<Ref<AnimationClip>> clips;
    if (!_graph) return clips;
    for (const AnimatorLayer& layer : _graph->layers.Values()) {
        for (const AnimatorState& state : layer.states.Values()) {
            if (state.clip) clips.push_back(state.clip);
            for (const AnimatorState::BlendPoint& point : state.blend) clips.push_back(point.clip);
        }
    }
    return clips;
}

void Animator::Advance(float seconds, std::vector<AnimationEvent>& events) {
    Prepare();
    for (LayerPlayback& layer : _layers) layer.Advance(seconds, _parameters, events);
    // Only after the loop, so that one trigger can move several layers in the same step.
    _parameters.ClearUsedTriggers();
}

void Animator::Pose() {
    FindRig();
    for (const LayerPlayback& layer : _layers) layer.Mix(Mixer(), GetObject(), _parameters);
    // The mixed pose must be on the objects before the limbs work from it, and `IkPass` comes last
    // so that a `ReachFor` in a handler is not overwritten until the next pose.
    Mixer().Apply();
    for (const Limb& limb : _limbs) limb.FollowGoal();
    IkPass.Raise();
}

} // namespace Engine
