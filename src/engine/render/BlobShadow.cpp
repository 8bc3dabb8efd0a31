/*
 * Casts a ray down from the object at each submission and lays a tinted quad on the ground it
 * meets, fainter the farther down that is.
 */
#include "engine/render/BlobShadow.h"

#include "base/Fields.h"
#include "engine/physics/Physics.h"
#include "engine/render/BuiltIn.h"
#include "engine/render/Lighting.h"

namespace Engine {

DESCRIBE(BlobShadow, FIELDS(_radius, _darkness, _reach, _ground))

namespace {

/// The ray starts this far above the object, whose origin may be a little under the ground.
constexpr float Headroom = 0.3f;

} // namespace

Ref<Material> BlobShadow::DefaultMaterial() const {
    return BuiltIn::FindMaterial("blob-shadow");
}

void BlobShadow::OnPoseChanged() {
    ForgetBounds();
}

Bounds BlobShadow::MeasureBounds() const {
    // With a reach of 3 the box runs from 0.3 above the object to 3.3 below, enclosing the ray.
    return {GetObject().Position() + Vector3::Down * (_reach / 2), {_radius, _reach / 2 + Headroom, _radius}};
}

void BlobShadow::Submit(const View& view, DrawList& list) {
    const Vector3 start = GetObject().Position() + Vector3::Up * Headroom;
    const auto ground = Physics::CastRay(start, Vector3::Down, _reach + Headroom, _ground, Triggers::Ignore);
    if (!ground) return;

    // With a reach of 3, distance 0.3 gives 1, 1.8 gives 0.5 and 3.3 gives 0.
    const float nearness = Math::InverseLerp(_reach + Headroom, Headroom, ground->distance);
    Overrides().SetColor(ShaderNames::Tint,
                         Color::White.WithAlpha(_darkness * nearness * (Lighting::HasMovingShadows() ? 0.5f : 1)));
    // The small lift along the normal keeps the quad out of the ground's own plane, where the two
    // would flicker.
    const Matrix4 pose =
        Matrix4::Compose(ground->point + ground->normal * 0.02f, Quaternion::FromTo(Vector3::Back, ground->normal),
                         Vector3::One * 2 * _radius);
    SubmitWithMaterials({.mesh = &BuiltIn::Quad(), .pose = pose}, view, list);
}

} // namespace Engine
