#include "match/markers/DominationBase.h"

#include "base/Fields.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

using namespace Engine;

DESCRIBE(DominationBase::DominationBaseColor, FIELDS(renderer, blue, red, white))
DESCRIBE(DominationBase, FIELDS(_renderers, _mesh, _baseColorBlue, _baseColorRed, _baseColorWhite), OPTIONAL(_quad))
DESCRIBE(DominationFaceCamera, FIELDS(_invert))

namespace {

// Named once: these are set every frame, and a name is otherwise looked up from its text each time.
const ShaderName EmissiveName = "_emissiveColor";

} // namespace

void DominationBase::SetColors(Team owner, Team playerTeam) {
    const bool ours = (owner == Team::A) == (playerTeam == Team::A);
    const auto choose = [&](Color blue, Color red, Color white) {
        return owner == Team::None ? white : ours ? blue : red;
    };

    for (const DominationBaseColor& entry : _renderers)
        entry.renderer->OwnMaterial()->SetColor(ShaderNames::Tint, choose(entry.blue, entry.red, entry.white));
    _mesh->OwnMaterial()->SetColor(EmissiveName, choose(_baseColorBlue, _baseColorRed, _baseColorWhite));
}

void DominationBase::OnLateFrame() {
    constexpr float clearWithin = 3, maxAlpha = 0.75f;
    const Ref<Camera> camera = Camera::Main();
    if (!_quad || !camera || !_quad->IsVisible()) return;

    // Measured to the nearest part of the quad, not to its middle: a beam's middle stands metres above a player who
    // walks into it, and would keep it at full strength right in front of the eyes.
    const Vector3 eye = camera->GetObject().Position();
    const float distance = Vector3::Distance(eye, _quad->WorldBounds().ClosestPoint(eye));
    Color tint = _quad->OwnMaterial()->GetColor(ShaderNames::Tint);
    tint.a = Math::Clamp(distance - clearWithin, 0.0f, maxAlpha);
    _quad->OwnMaterial()->SetColor(ShaderNames::Tint, tint);
}

void DominationFaceCamera::OnFrame() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return;
    Vector3 toCamera = camera->GetObject().Position() - GetObject().Position();
    toCamera.y = 0;
    if (toCamera != Vector3::Zero) GetObject().SetForward(_invert ? -toCamera : toCamera);
}
