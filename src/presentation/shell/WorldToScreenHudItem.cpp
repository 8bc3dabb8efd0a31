/*
 * Places a HUD marker over an object in the world. OnStarted moves it under the HUD's panel and
 * centres its anchors, so that positions count from the middle. Follow then projects the target,
 * smooths the result if asked, and sets position, scale and opacity. It returns false when there
 * is nothing to place; on success it leaves activating the visual to Settle. Visibility is a wish
 * kept apart from that, and its event is raised only on a change.
 */
#include "presentation/shell/WorldToScreenHudItem.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "hud/Hud.h"
#include "presentation/shell/UiKit.h"

using namespace Engine;

DESCRIBE(WorldToScreenHudItem,
         FIELDS(_minScale, _maxScale, _maxDistance, _minDistance, _visual, _interpolate, _transparentWhenCentralized),
         OPTIONAL(_canvas), PROPERTIES(IsVisible, InView, Distance))

namespace {

/// How far a smoothed marker moves toward its place, and its scale toward its size, each frame.
constexpr float PositionSmoothing = 0.2f, ScaleSmoothing = 0.05f;

} // namespace

void WorldToScreenHudItem::OnCreated() {
    if (_transparentWhenCentralized) canvasGroup = GetObject().GetOrAddComponent<AlphaGroup>();
}

void WorldToScreenHudItem::OnStarted() {
    if (const Ref<Hud> hud = Hud::Instance()) {
        _canvas = hud->GetCanvas();
        GetObject().SetParent(hud->HealthBarsPanel()->GetObject(), Keep::LocalPose);
        _canvasRect = hud->HealthBarsPanel();
    }
    _myRect = &LayoutRect::Of(*_visual);
    LayoutRect& own = LayoutRect::Of(GetObject());
    own.SetAnchorMin({0.5f, 0.5f});
    own.SetAnchorMax({0.5f, 0.5f});
    GetObject().SetLocalPose(Vector3::Zero, Quaternion::Identity);
    GetObject().SetLocalScale(Vector3::One);
    _myRect->SetAnchoredPosition({});
    _scaleMin = Vector3::One * _minScale;
    _scaleMax = Vector3::One * _maxScale;
}

void WorldToScreenHudItem::SetTarget(Ref<SceneObject> target, bool show) {
    if (target == _target) return;
    _target = target;
    if (const Ref<Camera> camera = Camera::Main(); camera && target) {
        const Vector3 s = camera->WorldToScreen(target->Position() + _offset);
        // Smoothing starts from the new target's place, so the marker does not glide over from the
        // old one.
        _prevPos = {s.x, s.y};
    }
    if (show) SetVisible(true);
}

void WorldToScreenHudItem::Hide() {
    // A ShowDelay still counting then ends without showing the marker.
    _cancelShowDelay = true;
    const bool was = std::exchange(_visible, false);
    _visual->SetActive(false);
    if (was) VisibilityChanged.Raise();
}

void WorldToScreenHudItem::SetVisible(bool visible) {
    if (std::exchange(_visible, visible) != visible) VisibilityChanged.Raise();
}

Routine WorldToScreenHudItem::ShowDelay() {
    co_await Seconds{2};
    if (!_cancelShowDelay) SetVisible(true);
}

Vector3 WorldToScreenHudItem::ScaleAt(float depth) const {
    const float z = std::clamp(depth, _minDistance, _maxDistance);
    // Over the farthest depth rather than the range, as the markers have always been drawn.
    const float t = 1 - (z - _minDistance) / _maxDistance;
    // With distances 10 to 100 and scales 0.5 to 1, depth 10 gives t = 1 and scale 1, while depth
    // 100 gives t = 0.1 and scale 0.55, not 0.5.
    return Vector3::One * _minScale + (Vector3::One * _maxScale - Vector3::One * _minScale) * t;
}

bool WorldToScreenHudItem::Follow(const Camera* camera) {
    if (!_target || !_visible || !_observer || !camera || !_canvasRect) return false;
    _distance = (_target->Position() - _observer->Position()).Length();
    const Vector3 s = camera->WorldToScreen(_target->Position() + _offset);
    Vector2 p{s.x, s.y};
    // A gap of 100 pixels shrinks to 80 in the first frame and 64 in the second, so the speed
    // depends on the frame rate.
    if (_interpolate) p = Vector2::LerpUnclamped(_prevPos, p, PositionSmoothing);
    _prevPos = p;
    _depth = s.z;
    // A target behind the camera still projects to a screen point, so the depth has to rule it
    // out. The negated test also catches a NaN.
    if (!(s.z > 0)) {
        _visual->SetActive(false);
        return false;
    }
    const Vector2 local = _canvasRect->ScreenToLocal(p).value_or(Vector2{});
    // The marker fades near the centre: up to 75 units away alpha is 0.25, at 100 it is 0.5, and
    // from 130 on it is 0.8.
    if (canvasGroup) canvasGroup->SetAlpha(std::clamp(local.Length() * 0.01f - 0.75f, 0.0f, 0.55f) + 0.25f);
    _myRect->SetAnchoredPosition(local);
    // Clears the last frame's lift, which Settle relies on when its own lift is zero.
    if (_myRect->Shift() != Vector2{}) _myRect->SetShift({});
    const Vector3 target = ScaleAt(s.z);
    _visual->SetLocalScale(_interpolate ? _visual->LocalScale() + (target - _visual->LocalScale()) * ScaleSmoothing
                                        : target);
    return true;
}

void WorldToScreenHudItem::Settle(float lift, bool shown) {
    if (lift != 0) _myRect->SetShift({0, lift});
    _visual->SetActive(shown);
}
