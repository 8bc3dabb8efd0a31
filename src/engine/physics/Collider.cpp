#include "engine/physics/Collider.h"

#include "base/Fields.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/PhysicsWorld.h"

namespace Engine {

DESCRIBE(Collider, FIELDS(_center, _trigger, _friction, _bounce))

using Bullet::FromBullet;
using Bullet::PhysicsWorld;

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::SetCenter(Vector3 center) {
    Resize(_center, center);
}

void Collider::SetTrigger(bool trigger) {
    Resize(_trigger, trigger);
}

Ref<RigidBody> Collider::Body() const {
    return GetProxy().Body();
}

SceneObject& Collider::Owner() const {
    const Ref<RigidBody> body = Body();
    return body ? body->GetObject() : GetObject();
}

Bounds Collider::WorldBounds() const {
    const btDbvtVolume box = GetProxy().SolidBox();
    return Bounds::FromMinMax(FromBullet(box.Mins()), FromBullet(box.Maxs()));
}

Vector3 Collider::ClosestPoint(Vector3 point) const {
    return FromBullet(GetProxy().GetSolid().ClosestPoint(Bullet::ToBullet(point)));
}

Bullet::Proxy& Collider::GetProxy() const {
    if (!_proxy) _proxy = std::make_unique<Bullet::Proxy>(const_cast<Collider&>(*this));
    return *_proxy;
}

void Collider::OnEnabled() {
    PhysicsWorld::Get().Add(GetProxy());
}

void Collider::OnDisabled() {
    PhysicsWorld::Get().Remove(GetProxy());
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
