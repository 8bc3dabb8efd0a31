#pragma once
#include "engine/animation/HumanBone.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

/// Finds a humanoid bone at any depth below `root`.
Ref<SceneObject> FindBone(const SceneObject& root, HumanBone bone);

/// An arm or a leg, bent so that its end reaches a goal. Its two bones point along their own -y.
class Limb {
public:
    /// The limb that ends in a hand or foot; empty when the rig lacks it.
    static std::optional<Limb> Find(const SceneObject& root, HumanBone end);

    HumanBone End() const { return _endBone; }

    /// Reaches for the object named after the end ("LeftHandGoal"), if the rig has one.
    void FollowGoal() const;
    /// Moves the end `weight` of the way to a world pose, as far as the limb's length allows.
    void Reach(Vector3 position, Quaternion rotation, float weight) const;

private:
    HumanBone _endBone{};
    Ref<SceneObject> _upper, _lower, _end, _goal;
    /// Where the elbow or knee points, in the space of the limb's parent.
    Vector3 _bendTowards;
    /// +1 when the joint sticks out along the bones' z (a knee), -1 when against it (an elbow).
    float _jointSide = 1;
};

} // namespace Engine
