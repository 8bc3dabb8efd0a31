#pragma once
#include "engine/animation/HumanBone.h"
#include "engine/scene/Component.h"

namespace Engine {
class Animator;
class Collider;
class RigidBody;
} // namespace Engine

/// Jointed bodies, named after humanoid bones, that take over a model when it dies. Until then they cost nothing.
/// Nothing that a match decides or sends reads the bones, so where nothing is drawn they never fall: the model only
/// stops animating.
class Ragdoll final : public Engine::Component {
    ENGINE_COMPONENT(Ragdoll)

public:
    static constexpr bool ForDrawing = true;

    void Setup(Ref<Engine::Animator> animator);
    /// With `applyInertia` it first watches the model for a moment, and carries its motion on.
    void Activate(bool applyInertia, Engine::HumanBone shotForceOnBone, Vector3 shotForceToApply);
    void Deactivate();
    bool IsActive() const { return isActive; }
    /// The model's hips.
    Ref<Engine::SceneObject> BodyCenter() const { return bodyCenter; }

    void OnCreated() override { SetEnabled(false); }
    void OnLateFrame() override;

private:
    /// An object and its own pose, scale included.
    struct HeldPose {
        Ref<Engine::SceneObject> object;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;

        static HeldPose Of(Ref<Engine::SceneObject> object);
        /// Whether the object is alive and stands as it stood.
        bool Stands() const;
    };
    /// What a copy at rest noted: the target's local pose after it, and each object between the target and the bone
    /// above's target (or the top), from whose own poses the target's is worked out. The top's tree version grows
    /// whenever an object below it comes, goes or moves to another parent, which would make another chain of them.
    /// Kept apart from the bones, which every frame reads.
    struct AtRest {
        Vector3 localPosition;
        Quaternion localRotation;
        std::vector<HeldPose> between;
        Ref<Engine::SceneObject> top;
        uint32_t topVersion = 0;
    };
    /// Its first line holds what a frame reads of it while the ragdoll leads its model.
    struct alignas(64) Bone {
        Ref<Engine::SceneObject> transform, targetTransform;
        /// The bone's pose at the last copy to its target, to the bit: the bones of a body that sleeps keep it.
        Vector3 copiedPosition{};
        Quaternion copiedRotation{};
        /// The nearest bone above whose target lies above this one's, if any.
        int8_t above = -1;
        bool copied = false;
        /// What a copy at rest notes was noted at the last copy.
        bool heldAbove = false;
        /// Whether the target, and everything above it, stood as at the last copy, in this frame.
        bool stood = false;

        Engine::HumanBone type{};
        Ref<Engine::RigidBody> rigidbody;
        Ref<Engine::Collider> collider;
        Vector3 initialPosition{};
        Quaternion initialRotation{};
        /// The target's own local pose.
        Vector3 restPosition{};
        Quaternion restRotation{};
        Vector3 previousPosition{};

        void MatchTarget() const;
        void Release() const;
    };

    void CollectBones(const Engine::SceneObject& parent);
    void MatchTargets();
    void FindBonesAbove();
    /// Gives a bone's target the bone's pose, which is as at the last copy. The bone above has followed already in
    /// this frame.
    void FollowAtRest(size_t index);
    bool StandsAsCopied(size_t index) const;
    Routine ApplyInertia();
    Vector3 ImpulseOn(const Bone& bone) const;
    void TakeOver();

    Ref<Engine::Animator> _animator;
    /// Parents before their children.
    std::vector<Bone> _bones;
    /// One for each bone.
    std::vector<AtRest> _atRest;
    Ref<Engine::SceneObject> bodyCenter;
    bool isActive = false;
    Engine::HumanBone _shotForceOnBone{};
    Vector3 _shotForceToApply;
    RoutineHandle inertiaRoutine;
};
