/*
 * Creates, places and removes scene objects through stateless helpers, with ray casts finding the
 * spot for whatever is set down ahead of a player.
 */
#include "combat/Spawning.h"

#include "core/utils/SceneUtils.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "player/controller/PlayerController.h"

using namespace Engine;

namespace {
constexpr float EffectSeconds = 3;
constexpr float GroundSearchDepth = 100;
/// A surface whose normal rises less than this is a wall.
constexpr float WallNormalRise = 0.1f;
} // namespace

Ref<SceneObject> Spawning::HiddenView(Ref<SceneObject> view, Ref<SceneObject> parent) {
    // The copy is made without a parent and hidden only afterwards; under a hidden parent it would
    // not become active first. The local pose is reset last because it is relative to the new
    // parent.
    const Ref<SceneObject> copy = Instantiate(view);
    copy->SetActive(false);
    copy->SetParent(parent);
    Utils::ResetLocal(*copy);
    return copy;
}

void Spawning::Retire(Ref<Component> component) {
    if (!component) return;
    component->GetObject().SetActive(false);
    Destroy(component->GetObject());
}

void Spawning::Effect(Ref<SceneObject> effect, Vector3 position) {
    Destroy(Instantiate(effect, position, Quaternion::Identity), EffectSeconds);
}

void Spawning::PlaceAhead(SceneObject& object, const PlayerController& caster, float reach, float size,
                          const LayerMask& mask) {
    const Vector3 origin = caster.ShootPoint()->Position();
    const Vector3 forward = caster.ShootPoint()->Forward();
    float distance = reach;
    float yaw = caster.GetObject().EulerAngles().y;
    if (const auto hit = Physics::CastRay(origin, forward, reach, mask)) {
        // A wall 3 metres away with a `size` of 0.5 gives a distance of 2.5.
        distance = hit->distance - size;
        // A floor hit by a downward aim has a steeper normal and keeps the caster's yaw.
        if (hit->normal.y < WallNormalRise) yaw = Quaternion::LookRotation(hit->normal).EulerAngles().y;
    }
    const Vector3 point = origin + forward * distance;
    // The yaw turns the object about its own upright axis first, then the whole is tilted to the
    // slope.
    if (const auto ground = Physics::CastRay(point, Vector3::Down, GroundSearchDepth, mask))
        object.SetPose(ground->point, Quaternion::FromTo(Vector3::Up, ground->normal) * Quaternion::Euler(0, yaw, 0));
    else
        object.SetPosition(point);
}
