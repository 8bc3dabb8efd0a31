#include "player/view/Ragdoll.h"

#include "base/JsonMapping.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "player/health/Damageable.h"
#include "player/view/PerspectiveControl.h"
#include "player/view/PlayerModel.h"
#include "support/OfflineMatch.h"

using namespace Engine;

namespace {

/// Degrees about an object's own x, then y, then z, that make up the turn: how a joint's limits read it.
Vector3 TurnAboutOwnAxes(Quaternion turn) {
    const Vector3 x = turn * Vector3::Right, y = turn * Vector3::Up, z = turn * Vector3::Forward;
    return Vector3{std::atan2(-z.y, z.z), std::asin(Math::Clamp(z.x, -1.f, 1.f)), std::atan2(-y.x, x.x)} *
           Math::RadiansToDegrees;
}

/// A bone that hangs from the one above it, and how far past its limits, in degrees, it has turned at most.
struct WatchedJoint {
    Ref<SceneObject> bone;
    Quaternion rest;
    Vector3 low, high;
    float mostPast = 0;

    /// While the ragdoll waits, each bone lies as the joint found it first.
    static WatchedJoint Of(const Joint& joint) {
        const Json fields = ToJson(joint);
        return {joint.GetObject(), joint.GetObject().LocalRotation(), FromJson<Vector3>(fields["minAngles"]),
                FromJson<Vector3>(fields["maxAngles"])};
    }

    void Look() {
        const Vector3 turn = TurnAboutOwnAxes(rest.Inverse() * bone->Parent()->Rotation().Inverse() * bone->Rotation());
        for (int axis = 0; axis < 3; ++axis)
            mostPast = std::max({mostPast, low[axis] - turn[axis], turn[axis] - high[axis]});
    }
};

/// The bodies of one dead hero, looked at after every step of their fall.
struct Fall {
    std::vector<Ref<RigidBody>> bodies;
    std::vector<WatchedJoint> joints;
    float firstEnergy = NAN, mostEnergy = -INFINITY, lowest = INFINITY;

    explicit Fall(const Ragdoll& ragdoll) {
        for (const Ref<RigidBody> body : ragdoll.GetObject().GetComponentsInChildren<RigidBody>())
            bodies.push_back(body);
        for (const Ref<Joint> joint : ragdoll.GetObject().GetComponentsInChildren<Joint>())
            joints.push_back(WatchedJoint::Of(*joint));
    }

    bool Rests() const {
        return std::ranges::all_of(bodies, [](const Ref<RigidBody> body) { return body->IsAsleep(); });
    }

    /// Of the bodies' motion and height, in joules; not of their turning, which the drag on it takes in a few steps.
    float Energy() const {
        float sum = 0;
        for (const Ref<RigidBody> body : bodies)
            sum += body->Mass() *
                   (body->Velocity().SquaredLength() / 2 - Vector3::Dot(Physics::Gravity(), body->Position()));
        return sum;
    }

    void Look() {
        for (WatchedJoint& joint : joints) joint.Look();
        const float energy = Energy();
        if (std::isnan(firstEnergy)) firstEnergy = energy;
        mostEnergy = std::max(mostEnergy, energy);
        for (const Ref<RigidBody> body : bodies) lowest = std::min(lowest, body->Position().y);
    }
};

struct RagdollFalls : OfflineMatch {};

} // namespace

// The dead of several builds, struck by weapons light and heavy, fall as far as their joints let them and come to
// rest on the ground, without gaining energy on the way or sinking into it.
TEST_F(RagdollFalls, EveryJointHoldsItsLimitsAndTheBodyRestsOnTheGround) {
    float pastSum = 0;
    int joints = 0;
    for (const auto& [hero, weapon] : {std::pair{"rockets", "rocket-launcher"},
                                       {"earthquake", "carbine"},
                                       {"shuriken", "railgun"},
                                       {"cards", "pump-shotgun"},
                                       {"laser", "smg"}}) {
        SCOPED_TRACE(hero);
        Equip(MakeLoadout(hero, weapon));
        const auto victim = AddDummy(Team::B, Open + Vector3::Right * 3, {MakeLoadout(hero)});
        const Ref<Ragdoll> ragdoll = victim->GetPerspectiveControl()->GetPlayerModel()->GetRagdoll();
        Fall fall(*ragdoll);
        victim->GetComponent<Damageable>()->TakeDamage(1000, human->Identity(), {});
        ASSERT_TRUE(StepUntil([&] { return ragdoll->IsActive() && !fall.Rests(); }, 1));
        // Held dead: its respawn, some five seconds on, would put the bones away asleep, which would read as a rest.
        victim->SetEnabled(false);

        // A body thrown hard rests in four to six and a half seconds, by where its limbs come down.
        EXPECT_TRUE(StepUntil(
            [&] {
                fall.Look();
                return fall.Rests();
            },
            8));
        EXPECT_LE(fall.mostEnergy, fall.firstEnergy);
        EXPECT_GT(fall.lowest, 0) << "no bone sinks below the ground";
        for (const WatchedJoint& joint : fall.joints) {
            // Where two of its axes are at their limits at once, the solver lets a third pass its own a little.
            EXPECT_LT(joint.mostPast, 25) << joint.bone->Name();
            pastSum += joint.mostPast;
            ++joints;
        }
        Destroy(victim->GetObject());
        StepFrames();
    }
    // Most joints pass their limits by a degree or two at most while they land, and by no more while they settle.
    EXPECT_LT(pastSum / joints, 6);
}
