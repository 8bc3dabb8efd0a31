/*
 * Bends a two-bone limb by working out a triangle. Find climbs from a hand or foot to the two
 * bones above it and takes that end's bend settings from a table. Reach reads the current world
 * pose, forms a triangle from the two bone lengths and the wanted distance, and writes three
 * rotations but no position.
 */
#include "engine/animation/Limb.h"

#include <algorithm>

namespace Engine {
namespace {

struct LimbShape {
    HumanBone end;
    Vector3 bendTowards;
    float jointSide;
};

constexpr LimbShape Shapes[] = {
    {HumanBone::LeftHand, {-0.55f, -1, -0.5f}, -1},
    {HumanBone::RightHand, {0.55f, -1, -0.5f}, -1},
    {HumanBone::LeftFoot, {-0.15f, 0, 1}, 1},
    {HumanBone::RightFoot, {0.15f, 0, 1}, 1},
};

/// A limb stops just short of straight, where its joint would have no direction.
constexpr float LongestReach = 0.999f;

// The bone's up axis is set against `direction`, so its -y points along it. Pointing down (0, -1,
// 0) with hinge (1, 0, 0) gives forward (0, 0, 1).
Quaternion BoneAlong(Vector3 direction, Vector3 hinge) {
    return Quaternion::LookRotation(Vector3::Cross(direction, hinge), -direction);
}

} // namespace

Ref<SceneObject> FindBone(const SceneObject& root, HumanBone bone) {
    const Ref<SceneObject> found = root.FindDescendant(EnumName(bone));
    return !found && bone == HumanBone::Chest ? root.FindDescendant("LowerChest") : found;
}

std::optional<Limb> Limb::Find(const SceneObject& root, HumanBone end) {
    const auto* shape = std::ranges::find(Shapes, end, &LimbShape::end);
    Limb limb;
    limb._end = FindBone(root, end);
    if (shape == std::end(Shapes) || !limb._end) return std::nullopt;
    limb._lower = limb._end->Parent();
    // The climb stops at the root: a limb needs both of its bones strictly below it.
    limb._upper = limb._lower == &root ? nullptr : limb._lower->Parent();
    if (!limb._upper || limb._upper == &root) return std::nullopt;

    limb._endBone = end;
    limb._goal = root.FindDescendant(EnumName(end) + "Goal");
    limb._bendTowards = shape->bendTowards;
    limb._jointSide = shape->jointSide;
    return limb;
}

void Limb::FollowGoal() const {
    if (_goal) Reach(_goal->Position(), _goal->Rotation(), 1);
}

void Limb::Reach(Vector3 position, Quaternion rotation, float weight) const {
    const Vector3 start = _upper->Position();
    const Vector3 span = Vector3::Lerp(_end->Position(), position, weight) - start;
    const Quaternion endRotation = Quaternion::Lerp(_end->Rotation(), rotation, weight);
    const float upperLength = Vector3::Distance(start, _lower->Position());
    const float lowerLength = Vector3::Distance(_lower->Position(), _end->Position());
    const float distance =
        Math::Clamp(span.Length(), std::abs(upperLength - lowerLength), (upperLength + lowerLength) * LongestReach);
    const Vector3 along = span.Normalized();
    if (along == Vector3::Zero || distance <= 0) return;

    const Vector3 outwards =
        Vector3::ProjectOnPlane(_upper->Parent()->TransformDirection(_bendTowards), along).Normalized();
    // Law of cosines: how far along the line to the goal the joint's foot lies. Bones of 3 and 4
    // at distance 5 give (25 + 9 - 16) / 10 = 1.8, and the joint then stands sqrt(9 - 3.24) = 2.4
    // off the line.
    const float toJoint =
        (distance * distance + upperLength * upperLength - lowerLength * lowerLength) / (2 * distance);
    const Vector3 joint =
        along * toJoint + outwards * std::sqrt(std::max(upperLength * upperLength - toJoint * toJoint, 0.0f));
    const Vector3 hinge = Vector3::Cross(outwards, along) * _jointSide;

    // Parent before child, as turning a bone carries those below it along. All that is read from
    // the pose was read above for the same reason.
    _upper->SetRotation(BoneAlong(joint.Normalized(), hinge));
    _lower->SetRotation(BoneAlong((along * distance - joint).Normalized(), hinge));
    _end->SetRotation(endRotation);
}

} // namespace Engine
