#pragma once
#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/AnimatorParameters.h"
#include "engine/animation/HumanBone.h"

namespace Engine {

class AnimatorGraph;
class LayerPlayback;
class Limb;

/// Plays the clips of an `AnimatorGraph` as its parameters direct. Parameters, states and tags go by name or by
/// `AnimatorHash`; a parameter or layer that the graph lacks is ignored. Deactivating the object resets parameters and
/// states, and what is set while it is inactive takes effect once it is active.
class Animator final : public AnimationPlayer {
    ENGINE_COMPONENT(Animator)

public:
    Animator();
    ~Animator() override;

    Ref<AnimatorGraph> Graph() const { return _graph; }
    /// Another graph starts in its first states. Parameters that both have keep their values.
    void SetGraph(Ref<AnimatorGraph> graph);

    void SetFloat(AnimatorKey name, float value) { Values().Set(name, value); }
    void SetBool(AnimatorKey name, bool value) { Values().Set(name, value); }
    void SetTrigger(AnimatorKey name) { SetBool(name, true); }
    void ResetTrigger(AnimatorKey name) { SetBool(name, false); }
    float GetFloat(AnimatorKey name) { return Values().Get(name); }
    bool GetBool(AnimatorKey name) { return GetFloat(name) != 0; }
    std::vector<AnimatorParameter> Parameters() { return Values().All(); }

    void SetLayerWeight(int layer, float weight);

    /// Jumps to a state, in the first layer that has it. `progress` 1 is the end of its clip.
    /// Throws `KeyNotFound` when no layer has it.
    void Play(AnimatorKey state, float progress = 0);
    /// During a cross-fade, these tell of the state that is fading in.
    std::string StateName(int layer = 0);
    bool StateHasTag(int layer, AnimatorKey tag);
    /// Back to the first values, states and pose.
    void Rebind();

    // ---- Humanoids ----

    bool IsHumanoid() const { return static_cast<bool>(Bone(HumanBone::Hips)); }
    /// Empty when the rig lacks it.
    Ref<SceneObject> Bone(HumanBone bone) const;

    /// Raised after each pose, before `OnLateFrame`: the moment for `ReachFor`.
    Event<> IkPass;
    /// Bends an arm or leg so that its end (`HumanBone::LeftHand`, ...) goes `weight` of the way to a world pose.
    /// It lasts until the next pose.
    void ReachFor(HumanBone end, Vector3 position, Quaternion rotation, float weight);

    std::vector<Ref<AnimationClip>> Clips() const override;

private:
    void Advance(float seconds, std::vector<AnimationEvent>& events) override;
    void Pose() override;
    void OnPutAway() override { _prepared = false; }

    /// For scene events.
    void Trigger(const std::string& name) { SetTrigger(name); }
    void PlayState(const std::string& name) { Play(name); }

    void Prepare();
    void FindRig();
    AnimatorParameters& Values();
    LayerPlayback* FindLayer(int index);

    Ref<AnimatorGraph> _graph;

    bool _prepared = false;
    bool _rigFound = false;
    AnimatorParameters _parameters;
    std::vector<LayerPlayback> _layers;
    std::vector<Limb> _limbs;
};

} // namespace Engine
