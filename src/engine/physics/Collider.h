#pragma once
#include "engine/math/Shapes.h"
#include "engine/scene/Component.h"

#include <span>

namespace Engine {

class Collider;
class RigidBody;
namespace Bullet {
class Proxy;
/// The collider's place in the physics world, made on first use. For the physics folder only.
Proxy& ProxyOf(const Collider& collider);
} // namespace Bullet

/// A collider's shape about its centre, along its object's axes, in metres.
struct ColliderShape {
    enum class Kind { Round, Box, Hull, Shell };

    Kind kind = Kind::Round;
    /// Round: what lies within `radius` of the line from `-reach` to `reach`.
    float radius = 0;
    Vector3 reach;
    /// The others: triangles, clockwise from outside, whose corners are multiplied by `stretch`.
    std::span<const Vector3> corners;
    std::span<const int> indices;
    Vector3 stretch = Vector3::One;
};

/// A shape that queries find and bodies bump into, while it is enabled and active. It follows its object's pose and
/// scale, and is on its object's layer. The shapes are in Colliders.h.
class Collider : public Component {
    ENGINE_COMPONENT(Collider)

public:
    Collider();
    ~Collider() override;

    /// In the object's own space.
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);
    /// A trigger stops nothing; it reports what comes in (ContactListener.h).
    bool IsTrigger() const { return _trigger; }
    void SetTrigger(bool trigger);
    float Friction() const { return _friction; }
    float Bounce() const { return _bounce; }

    int Layer() const { return GetObject().Layer(); }
    const std::string& Tag() const { return GetObject().Tag(); }
    /// The rigid body on its object, or the nearest one above; empty when there is none.
    Ref<RigidBody> Body() const;
    /// Its body's object, or else its own: the thing that was hit.
    SceneObject& Owner() const;

    // These work while it is disabled, too.
    Bounds WorldBounds() const;
    /// A point inside is its own closest point.
    Vector3 ClosestPoint(Vector3 point) const;

    /// Its shape on an object of that world scale.
    virtual ColliderShape ShapeAt(Vector3 scale) const = 0;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnPoseChanged() override;
    void OnParentChanged() override;
    void OnLayerChanged() override { Reshape(); }
    void OnFieldsChanged() override { Reshape(); }

protected:
    void Reshape();
    template <class T> void Resize(T& field, T value) {
        if (field == value) return;
        field = value;
        Reshape();
    }

private:
    friend Bullet::Proxy& Bullet::ProxyOf(const Collider& collider);

    Vector3 _center;
    bool _trigger = false;
    float _friction = 0.6f;
    /// The share of its speed that a body keeps when it rebounds. The larger of the two colliders' counts.
    float _bounce = 0;

    mutable std::unique_ptr<Bullet::Proxy> _proxy;
};

} // namespace Engine
