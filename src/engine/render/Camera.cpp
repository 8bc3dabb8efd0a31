/*
 * Keeps the list of enabled cameras and converts points between the world, a camera's viewport and
 * the pixels of its target. `OnEnabled` and `OnDisabled` change the list; `Main`, `All` and
 * `EnabledCameras` read it. `Pixels` gives the aspect that `Projection` builds on, unless a
 * projection was set by hand. The screen conversions wrap the viewport ones, and z stays the depth
 * along the camera's forward axis throughout.
 */
#include "engine/render/Camera.h"

#include "base/Fields.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace Engine {

DESCRIBE(Camera,
         FIELDS(_fieldOfView, _nearPlane, _farPlane, _orthographic, _orthographicSize, _cullingMask, _clear,
                _background, _order, _viewport, _makesDepthTexture),
         OPTIONAL(_target))

namespace {

auto& enabledCameras = *new std::vector<Camera*>; // outlives whatever is destroyed at exit

} // namespace

Camera::Camera() = default;
Camera::~Camera() = default;

void Camera::OnEnabled() {
    enabledCameras.push_back(this);
}

void Camera::OnDisabled() {
    std::erase(enabledCameras, this);
}

Ref<Camera> Camera::Main() {
    const auto found = std::find_if(enabledCameras.rbegin(), enabledCameras.rend(),
                                    [](Camera* camera) { return camera->GetObject().Tag() == "MainCamera"; });
    return found == enabledCameras.rend() ? nullptr : *found;
}

std::vector<Ref<Camera>> Camera::All() {
    // A copy, so the caller may enable or disable cameras while walking it. Equal keys keep the
    // order of enabling. Screen cameras of order 0 and -1 and a textured one of order 5 come out
    // as 5, -1, 0.
    std::vector<Ref<Camera>> cameras(enabledCameras.begin(), enabledCameras.end());
    // Those with a texture come first, so that the screen shows this frame's picture.
    std::ranges::stable_sort(cameras, {},
                             [](Ref<Camera> camera) { return std::pair(!camera->_target, camera->_order); });
    return cameras;
}

// Looks straight into the list, so the span holds only until a camera is enabled or disabled; the
// `sees` of `AnyDrawing` must do neither.
std::span<Camera* const> Camera::EnabledCameras() {
    return enabledCameras;
}

PixelRect Camera::Pixels() const {
    const float width = _target ? _target->Width() : Screen::Width();
    const float height = _target ? _target->Height() : Screen::Height();
    // Each side is at least one pixel, which keeps `Aspect` from dividing by zero. A viewport of
    // {0.5, 0, 0.5, 1} on 1920 by 1080 gives {960, 0, 960, 1080}.
    return {Math::RoundToInt(_viewport.x * width), Math::RoundToInt(_viewport.y * height),
            std::max(Math::RoundToInt(_viewport.width * width), 1),
            std::max(Math::RoundToInt(_viewport.height * height), 1)};
}

float Camera::Aspect() const {
    const PixelRect pixels = Pixels();
    return static_cast<float>(pixels.width) / static_cast<float>(pixels.height);
}

Matrix4 Camera::WorldToCamera() const {
    return View::LookingFrom(GetObject().Position(), GetObject().Rotation());
}

Matrix4 Camera::Projection() const {
    if (_projection) return *_projection;
    if (!_orthographic) return Matrix4::Perspective(_fieldOfView, Aspect(), _nearPlane, _farPlane);
    const float top = _orthographicSize, right = top * Aspect();
    return Matrix4::Orthographic(-right, right, -top, top, _nearPlane, _farPlane);
}

bool Camera::Sees(const Bounds& bounds) const {
    // The frustum of `GetView`, made alone.
    return Frustum(Projection() * WorldToCamera()).Touches(bounds);
}

View Camera::GetView() const {
    View view(WorldToCamera(), Projection());
    view.layers = _cullingMask;
    view.camera = this;
    return view;
}

Vector3 Camera::WorldToViewport(Vector3 point) const {
    const Vector3 local = GetObject().InverseTransformDirection(point - GetObject().Position());
    // z is negated because the projection looks along -z and the object along +z.
    const Vector4 clip = Projection() * Vector4{local.x, local.y, -local.z, 1};
    // In perspective w is the depth, so a point level with the eye has no place in the picture and
    // gets the middle.
    if (clip.w == 0) return {0.5f, 0.5f, local.z};
    return {(clip.x / clip.w + 1) / 2, (clip.y / clip.w + 1) / 2, local.z};
}

float Camera::ViewHeightAt(float depth) const {
    return Vector3::Distance(ViewportToWorld({0.5f, 1, depth}), ViewportToWorld({0.5f, 0, depth}));
}

Vector3 Camera::ViewportToWorld(Vector3 point) const {
    // The depth is known, which leaves one equation for x and one for y.
    const Matrix4 projection = Projection();
    const Vector4 onAxis = projection * Vector4{0, 0, -point.z, 1};
    // Solves the projection backwards. With 60 degrees, a square picture and depth 10, x = 1 gives
    // 10 / 1.732, about 5.77 to the right.
    const Vector3 local{((2 * point.x - 1) * onAxis.w - onAxis.x) / projection(0, 0),
                        ((2 * point.y - 1) * onAxis.w - onAxis.y) / projection(1, 1), point.z};
    return GetObject().Position() + GetObject().TransformDirection(local);
}

Vector3 Camera::WorldToScreen(Vector3 point) const {
    const PixelRect pixels = Pixels();
    const Vector3 share = WorldToViewport(point);
    return {pixels.x + share.x * pixels.width, pixels.y + share.y * pixels.height, share.z};
}

Vector3 Camera::ScreenToWorld(Vector3 point) const {
    const PixelRect pixels = Pixels();
    return ViewportToWorld({(point.x - pixels.x) / pixels.width, (point.y - pixels.y) / pixels.height, point.z});
}

Ray Camera::ScreenToRay(Vector2 point) const {
    const Vector3 start = ScreenToWorld(Vector3::From(point, _nearPlane));
    // The span from near to far plane is passed on, not a unit vector.
    return {start, ScreenToWorld(Vector3::From(point, _farPlane)) - start};
}

} // namespace Engine
