#pragma once
#include "base/Enum.h"
#include "engine/scene/Component.h"

namespace Engine {

namespace Bullet {
class Body;
}

/// Makes one thing of the colliders on and below its object, and lets physics move it unless it is kinematic.
/// To put it elsewhere, set its object's pose. However fast it goes, it does not pass through a wall, and overlaps are
/// resolved without adding speed.
class RigidBody final : public Component {
    ENGINE_COMPONENT(RigidBody)

public:
    enum class Frozen { Nothing, Position, Rotation, Everything };

    Vector3 Position() const { return GetObject().Position(); }
    void SetPosition(Vector3 position);

    Vector3 Velocity() const { return _velocity; }
    void SetVelocity(Vector3 velocity);
    /// About the world's axes, in radians a second. A step turns it by 45 degrees at most.
    Vector3 Spin() const { return _spin; }
    void SetSpin(Vector3 spin);
    /// In newton seconds; it changes the velocity at once.
    void AddImpulse(Vector3 impulse) { SetVelocity(_velocity + impulse / _mass); }
    void AddSpin(Vector3 spin, Space space = Space::World);

    float Mass() const { return _mass; }
    void SetMass(float mass);
    void SetUsesGravity(bool gravity);
    /// Moved by code alone. Becoming kinematic stops it.
    bool IsKinematic() const { return _kinematic; }
    void SetKinematic(bool kinematic);

    /// A body at rest falls asleep and costs nothing, until it is given speed or something hits it.
    bool IsAsleep() const { return _asleep; }
    void Sleep();
    void Wake();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFieldsChanged() override;

private:
    friend class Bullet::Body;

    void TellColliders();

    float _mass = 1;
    bool _gravity = true;
    bool _kinematic = false;
    Frozen _frozen = Frozen::Nothing;
    /// The share of its speed and of its spin that it loses in a second.
    float _drag = 0;
    float _spinDrag = 0.05f;

    Vector3 _velocity;
    Vector3 _spin;
    bool _asleep = false;
};

ENUM_NAMES(RigidBody::Frozen, Nothing, Position, Rotation, Everything)

} // namespace Engine
