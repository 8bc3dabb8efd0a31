#pragma once
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/Proxy.h"
#include "engine/scene/Layers.h"

#include <btBulletDynamicsCommon.h>

namespace Engine::Bullet {

/// Layers as the broad phase's filter groups and masks.
inline int FilterBits(LayerMask layers) {
    return static_cast<int>(layers.bits);
}

/// The solver's side of an enabled rigid body. Its frame is the object's, moved to the centre of mass.
class Body {
public:
    Body(RigidBody& owner, btDiscreteDynamicsWorld& world);
    ~Body();

    RigidBody& Owner() const { return _owner; }
    bool IsMoving() const { return !_owner.IsKinematic() && !_owner.IsAsleep(); }
    /// True once after it has become, or ceased to be, kinematic: its colliders must be placed again.
    bool TakeKinematicSwitch();
    /// Not while it is kinematic, or asleep with nothing that could be hit.
    bool IsSimulated() const { return _rigid.isInWorld(); }
    btRigidBody& Rigid() { return _rigid; }
    /// Out of the world and with nothing to do there until it is told of a change: kinematic, or asleep with no
    /// collider (as the bones of a ragdoll that waits), and its colliders placed for that.
    bool IsWaiting() const {
        return !IsSimulated() && _wasKinematic == _owner.IsKinematic() &&
               (_owner.IsKinematic() || (_owner.IsAsleep() && _parts.empty()));
    }

    /// Of the parts that are not triggers.
    LayerMask SolidLayers() const;
    void AddPart(Proxy& proxy);
    void RemovePart(Proxy& proxy);

    void BeforeStep();
    /// Takes back the part of the step that went through a wall, so that the next one finds the contact.
    void StopAtWalls();
    void AfterStep();

private:
    struct Part {
        Proxy* proxy;
        /// Its collider lies on the body's own object, and so cannot drift within the body.
        bool onBodyObject = false;
        /// None for a trigger.
        std::unique_ptr<btCollisionShape> shape;
        uint32_t shapeVersion = 0;
        /// In the object's frame.
        btTransform pose = btTransform::getIdentity();
    };

    /// What the mass, the factors and gravity were last given to the library from, bit for bit. The library keeps
    /// them from step to step; working them out again in each step only wrote the same values.
    struct MassInputs {
        float mass;
        RigidBody::Frozen frozen;
        Vector3 gravity;
        Vector3 inertia;
    };

    btTransform ObjectPose() const;
    void CopyMassIn(float moves, float turns);
    bool HasChanged(const Part& part) const;
    void Disassemble();
    void Assemble();
    void CopyMotionIn();
    const Part* LeadingPart() const;

    RigidBody& _owner;
    btDiscreteDynamicsWorld& _world;
    bool _wasKinematic = true;
    std::vector<Part> _parts;
    btCompoundShape _compound{false};
    btRigidBody _rigid{1, nullptr, &_compound};
    btVector3 _centreOfMass{0, 0, 0};
    /// For a mass of 1.
    btVector3 _inertia{1, 1, 1};
    /// Where the centre of mass was as the step began, from the object's pose, which nothing moves until the step ends.
    btVector3 _stepStart{0, 0, 0};
    std::array<uint32_t, sizeof(MassInputs) / 4> _massCopied{};
    bool _massCopiedOnce = false;
};

} // namespace Engine::Bullet
