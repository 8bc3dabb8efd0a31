/*
 * Draws tracers and their impact marks by moving the emitting shape of shared particle systems and
 * emitting from there, so a shot creates no objects. `Squirt` hands the shot to the scene's one
 * instance, which looks up the entry for the tracer type.
 */
#include "combat/weapons/BulletTracerSystem.h"

#include "base/Fields.h"

#include <algorithm>

using namespace Engine;

DESCRIBE(BulletTracerSystem::BulletTracerInfo, FIELDS(type, bulletTracers, emissions))
DESCRIBE(BulletTracerSystem, FIELDS(_bulletTracers))
DESCRIBE(BulletTracerCollision, FIELDS(bullet, bulletMark))

void BulletTracerSystem::Squirt(Vector3 position, Vector3 direction, BulletTracerType type) {
    if (_instance) _instance->DoSquirt(position, direction, type);
}

void BulletTracerSystem::DoSquirt(Vector3 position, Vector3 direction, BulletTracerType type) const {
    const auto kind = std::ranges::find(_bulletTracers, type, &BulletTracerInfo::type);
    if (kind == _bulletTracers.end()) return;
    const Vector3 rotation = Quaternion::LookRotation(direction).EulerAngles();
    for (const Ref<ParticleSystem> tracers : kind->bulletTracers) {
        // World coordinates serve as the shape's own because the systems lie unturned at the
        // origin.
        tracers->shape.position = position;
        tracers->shape.rotation = rotation;
        tracers->Emit(kind->emissions);
    }
}

void BulletTracerCollision::OnParticleCollision(Ref<SceneObject> other) {
    if (!bullet || !bulletMark) return;
    // One mark for each contact point, so several contacts in one call leave several marks.
    for (const ParticleCollision& collision : bullet->CollisionsWith(other)) {
        bulletMark->shape.position = collision.point;
        bulletMark->Emit(1);
    }
}
