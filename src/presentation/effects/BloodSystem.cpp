/*
 * Throws a burst of droplets from one shared particle system for each hit, and for each droplet
 * that lands emits one splash particle and hands a splat to BloodPainterManager. The landing half
 * runs from the particle system's collision callbacks.
 */
#include "presentation/effects/BloodSystem.h"

#include "base/Fields.h"
#include "presentation/effects/BloodPainterManager.h"

using namespace Engine;

DESCRIBE(BloodSystem, FIELDS(bloodSplatter))
DESCRIBE(BloodSystemOnCollision, FIELDS(bloodSplatter, bloodSplash))

namespace {
constexpr int FewestDroplets = 3;
constexpr int MostDroplets = 6;
} // namespace

void BloodSystem::Squirt(Vector3 position, Vector3 direction) {
    if (_instance) _instance->DoSquirt(position, direction);
}

void BloodSystem::DoSquirt(Vector3 position, Vector3 direction) {
    // The roll about Forward is applied first and the turn towards `direction` second, so each
    // burst looks different but keeps its axis.
    const Quaternion spin = Quaternion::AngleAxis(_random.Range(0.0f, 360.0f), Vector3::Forward);
    bloodSplatter->shape.position = position;
    bloodSplatter->shape.rotation = (Quaternion::FromTo(Vector3::Forward, direction) * spin).EulerAngles();
    bloodSplatter->Emit(_random.Range(FewestDroplets, MostDroplets + 1));
}

void BloodSystemOnCollision::OnParticleCollision(Ref<SceneObject> other) {
    if (!bloodSplatter || !bloodSplash) return;
    for (const ParticleCollision& drop : bloodSplatter->CollisionsWith(other)) {
        // Euler angles come in degrees, while startRotation takes radians.
        bloodSplash->startRotation = Quaternion::LookRotation(-drop.normal).EulerAngles() * Math::DegreesToRadians;
        bloodSplash->shape.position = drop.point;
        bloodSplash->Emit(1);
        Ombrial::GFX::BloodPainterManager::AddSplat(drop.point, drop.velocity.Normalized(), drop.normal);
    }
}
