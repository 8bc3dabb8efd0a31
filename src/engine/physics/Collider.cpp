/*
 * Links a collider to the physics world through a proxy that is created when first needed.
 * Enabling adds the proxy to the world and disabling removes it, while changes of pose, parent or
 * shape are noted with the world only if a proxy exists. Queries go through the proxy, so they may
 * create it even before the collider is enabled.
 */
#include "engine/physics/Collider.h"

#include "base/Fields.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/PhysicsWorld.h"

namespace Engine {

DESCRIBE(Collider, FIELDS(_center, _trigger, _friction, _bounce))

using Bullet::FromBullet;
using Bullet::PhysicsWorld;
using Bullet::ProxyOf;

Collider::Collider() = default;
// Defined here, where Proxy is a complete type, as deleting the owned proxy needs.
Collider::~Collider() = default;

void Collider::SetCenter(Vector3 center) {
    Resize(_center, center);
}

void Collider::SetTrigger(bool trigger) {
    Resize(_trigger, trigger);
}

Ref<RigidBody> Collider::Body() const {
    return ProxyOf(*this).Body();
}

SceneObject& Collider::Owner() const {
    const Ref<RigidBody> body = Body();
    return body ? body->GetObject() : GetObject();
}

Bounds Collider::WorldBounds() const {
    const btDbvtVolume box = ProxyOf(*this).SolidBox();
    return Bounds::FromMinMax(FromBullet(box.Mins()), FromBullet(box.Maxs()));
}

Vector3 Collider::ClosestPoint(Vector3 point) const {
    return FromBullet(ProxyOf(*this).GetSolid().ClosestPoint(Bullet::ToBullet(point)));
}

Bullet::Proxy& Bullet::ProxyOf(const Collider& collider) {
    // Const queries reach this too, hence the const_cast: the proxy takes a mutable collider.
    if (!collider._proxy) collider._proxy = std::make_unique<Proxy>(const_cast<Collider&>(collider));
    return *collider._proxy;
}

void Collider::OnEnabled() {
    PhysicsWorld::Get().Add(ProxyOf(*this));
}

void Collider::OnDisabled() {
    PhysicsWorld::Get().Remove(ProxyOf(*this));
}

void Collider::OnPoseChanged() {
    if (_proxy) PhysicsWorld::Get().NoteChange(*_proxy, Bullet::Change::Pose);
}

void Collider::OnParentChanged() {
    if (_proxy) PhysicsWorld::Get().NoteChange(*_proxy, Bullet::Change::Body);
}

void Collider::Reshape() {
    if (_proxy) PhysicsWorld::Get().NoteChange(*_proxy, Bullet::Change::Shape);
}

} // namespace Engine
