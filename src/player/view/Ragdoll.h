#pragma once
#include "engine/animation/HumanBone.h"
#include "engine/scene/Component.h"

#include <optional>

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
        /// Whether that is the object, as it stood.
        bool Holds(const Engine::SceneObject& other) const;
    };
    struct Bone {
        Engine::HumanBone type{};
        Ref<Engine::SceneObject> transform, targetTransform;
        Ref<Engine::RigidBody> rigidbody;
        Ref<Engine::Collider> collider;
        Vector3 initialPosition{};
        Quaternion initialRotation{};
        /// The target's own local pose.
        Vector3 restPosition{};
        Quaternion restRotation{};
        Vector3 previousPosition{};
        /// The nearest bone above whose target lies above this one's, if any.
        int above = -1;
        /// The bone's pose at the last copy to the target and, once it had come to rest, what the target held after
        /// it, to the bit. While all of it stays, as for the bones of a body that sleeps, copying again would leave
        /// the target as it is.
        struct Copied {
            Vector3 position;
            Quaternion rotation;
            Vector3 localPosition;
            Quaternion localRotation;
        };
        std::optional<Copied> copied;
        /// Each object between the target and the bone above's target (or the top), as at the last copy: a target's
        /// local pose is worked out from all of their own.
        std::vector<HeldPose> between;
        /// The target's local pose and `between` were noted at the last copy.
        bool heldAbove = false;
        /// Whether the target, and everything above it, stood as at the last copy in this frame.
        bool stood = false;

        void MatchTarget() const;
        void Release() const;
        /// Gives the target the bone's pose, which is as at the last copy. `above` has followed already in this frame.
        void FollowAtRest(const Bone* above);
        bool StandsAsCopied(const Bone* above) const;
    };

    void CollectBones(const Engine::SceneObject& parent);
    void MatchTargets();
    void FindBonesAbove();
    Routine ApplyInertia();
    Vector3 ImpulseOn(const Bone& bone) const;
    void TakeOver();

    Ref<Engine::Animator> _animator;
    /// Parents before their children.
    std::vector<Bone> _bones;
    Ref<Engine::SceneObject> bodyCenter;
    bool isActive = false;
    Engine::HumanBone _shotForceOnBone{};
    Vector3 _shotForceToApply;
    RoutineHandle inertiaRoutine;
};
