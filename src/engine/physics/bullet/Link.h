#pragma once
#include "engine/physics/bullet/Body.h"

namespace Engine {
class Joint;
}

namespace Engine::Bullet {

class LimitedJoint;
class SettlingIslands;

/// What the solver last found for a rigid body, and when.
struct FoundBody {
    Body* body = nullptr;
    uint32_t version = 0;
};

/// The solver's side of an enabled joint.
class Link {
public:
    Link(Joint& owner, btDiscreteDynamicsWorld& world, const SettlingIslands& islands);
    ~Link();

    Joint& Owner() const { return _owner; }
    Ref<RigidBody> OwnBody();
    /// The solver's memos for the two bodies.
    FoundBody ownFound, connectedFound;

    /// With no constraint, and bodies found in this version of the solver's that are both out of the world: a step
    /// would find nothing to do. Most joints are those of ragdolls that wait.
    bool IsIdle(uint32_t bodiesVersion) const;
    /// Either body may be missing.
    void BeforeStep(Body* body, Body* connected);
    /// Before the body is destroyed.
    void LetGoOf(const Body* body);

private:
    void Release();
    btRigidBody& RigidOrStandIn(Body& body);
    void CopyLimits();

    Joint& _owner;
    btDiscreteDynamicsWorld& _world;
    const SettlingIslands& _islands;
    Ref<RigidBody> _ownBody;
    std::array<const Body*, 2> _bodies{};
    /// Takes the place of a body that the solver does not move.
    btRigidBody _standIn{0, nullptr, nullptr};
    std::unique_ptr<LimitedJoint> _constraint;
    /// The joint's limits, in degrees, as last given to the constraint: the same need not be worked out again.
    std::optional<std::array<Vector3, 2>> _limitsCopied;
};

} // namespace Engine::Bullet
