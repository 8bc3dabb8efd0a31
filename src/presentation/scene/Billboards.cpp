/*
 * Orients and scales objects frame by frame from the places of others: a billboard from the
 * camera, a blob shadow from its casters. Both take starting values in OnStarted and compute from
 * those, so the size set in one frame does not feed into the next.
 */
#include "presentation/scene/Billboards.h"

#include "base/Fields.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

using namespace Engine;

DESCRIBE(Billboard, FIELDS(_constantScreenSize, _screenSize, _minSize, _maxSize), OPTIONAL(_camera))

void Billboard::OnStarted() {
    if (_constantScreenSize) _initialSize = GetObject().LocalScale().x;
}

void Billboard::OnFrame() {
    // Asked again as long as there is none, so a main camera that appears later is picked up,
    // while one already set is kept.
    if (!_camera) _camera = Camera::Main();
    if (!_camera) return;
    SceneObject& object = GetObject();
    object.SetRotation(Quaternion::LookRotation(_camera->GetObject().Forward(), _camera->GetObject().Up()));
    if (!_constantScreenSize) return;
    const float distance = Vector3::Distance(object.Position(), _camera->GetObject().Position());
    // Growing with the distance cancels the perspective: with an initial size of 2 and a screen
    // size of 0.05, a distance of 10 gives 1 and 20 gives 2, within the two limits.
    const float size = std::clamp(distance * _initialSize * _screenSize, _minSize, _maxSize);
    object.SetLocalScale({size, size, size});
}

namespace Ombrial::GFX {

DESCRIBE(SpriteBlobShadow, FIELDS(updateWhenOffscreen, renderer, casters, casterForwardDirection, behaviourCurve))

void SpriteBlobShadow::StoreInitialValues() {
    initialPosition = GetObject().Position();
    initialScale = GetObject().LocalScale();
    initialColor = renderer ? renderer->GetColor() : Color::White;
}

void SpriteBlobShadow::OnLateFrame() {
    if ((updateWhenOffscreen || (renderer && renderer->IsVisible())) && !casters.empty()) UpdatePosition();
}

void SpriteBlobShadow::UpdatePosition() {
    Vector3 centre;
    int count = 0;
    for (const Ref<SceneObject> caster : casters)
        if (caster) centre += caster->Position(), ++count;
    // Without a caster the shadow stays as it was, and the division below never meets a zero.
    if (count == 0) return;
    centre = centre / static_cast<float>(count);
    // The curve is read at the mean height above the starting place: casters 0.2 and 0.6 above it
    // give 0.4.
    evaluation = behaviourCurve.Evaluate(centre.y - initialPosition.y);

    // A caster whose forward axis stands upright gives no heading; the shadow then keeps its turn.
    Vector3 heading = casters.front() ? casters.front()->Rotation() * casterForwardDirection : Vector3::Forward;
    heading.y = 0;
    SceneObject& myTransform = GetObject();
    if (heading.SquaredLength() > 1e-8f) {
        const Quaternion rotateTo = Quaternion::LookRotation(heading, Vector3::Up);
        myTransform.SetRotation(rotateTo);
    }
    myTransform.SetPosition({centre.x, initialPosition.y, centre.z});
    myTransform.SetLocalScale(initialScale * evaluation);
    if (renderer) {
        Color color = renderer->GetColor();
        // Starts from the stored alpha, as fading the current one would build up from frame to
        // frame.
        color.a = initialColor.a * evaluation;
        renderer->SetColor(color);
    }
}

} // namespace Ombrial::GFX
