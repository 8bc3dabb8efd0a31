#pragma once
#include "base/Ref.h"
#include "engine/math/Vector.h"

namespace Engine {

class Collider;
class SceneObject;

/// A touch between two solid colliders, at least one of them on a body that physics moves.
struct Contact {
    /// The other collider, and its `Owner`.
    Ref<Collider> collider;
    Ref<SceneObject> object;
    /// On the other's surface, and pointing out of it.
    Vector3 point;
    Vector3 normal;
};

/// A component derives from this as well, to hear what touches the colliders on its object or, beside a rigid body, any
/// collider of that body. The calls come after each physics step, to both sides, even while the component is disabled.
class ContactListener {
public:
    /// One of the two is a trigger, at least one belongs to a rigid body, and their layers collide. It comes again
    /// when either is disabled and enabled.
    virtual void OnTriggerEntered(Collider& /*other*/) {}
    /// Only for moving apart: not when either is disabled or destroyed.
    virtual void OnTriggerLeft(Collider& /*other*/) {}
    virtual void OnContactBegan(const Contact&) {}
    /// In each later step, until they part or come to rest.
    virtual void OnContactHeld(const Contact&) {}

protected:
    ~ContactListener() = default;
};

} // namespace Engine
