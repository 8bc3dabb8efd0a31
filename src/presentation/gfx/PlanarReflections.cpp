/*
 * Draws the scene mirrored in a horizontal plane into a texture that shaders read globally. A
 * quality update drops the texture and makes a new one if reflections are on; each late frame then
 * borrows the scene camera, moves it to its mirror image below the plane, renders and restores it.
 * The plane's height comes from the registered plane object, or is 0 without one.
 */
#include "presentation/gfx/PlanarReflections.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "presentation/quality/QualityDataConfig.h"
#include "presentation/quality/QualitySystems.h"

namespace Ombrial::GFX {

DESCRIBE(ReflectionCam, FIELDS(cullingMask), OPTIONAL(reflectionCamera))
DESCRIBE(ReflectionPlane, FIELDS())

using namespace Engine;

namespace {

constexpr std::string_view Identifier = "Vexlo.GFX.ReflectionCam";
constexpr int DefaultResolution = 256;

float Sign(float value) {
    return value > 0 ? 1.0f : value < 0 ? -1.0f : 0.0f;
}

} // namespace

void ReflectionCam::InitializeOnGameLoadMethod() {
    QualityDataConfig::OnQualityUpdate.Add(&OnQualityUpdate);
    Log::Info("System registered to quality update: Planar Reflections");
}

bool ReflectionCam::planarReflectionEnabled() {
    // Asked every frame, of a table that changes only with the tier.
    static uint64_t readAt = 0;
    static bool enabled = true;
    // While the version is still 0 no lookup is made and the answer is true, the same as the
    // lookup's default.
    if (const uint64_t version = QualityDataConfig::ParametersVersion(); version != readAt) {
        enabled = QualityDataConfig::GetQualityParameterBool("Vexlo.GFX.PlanarReflectionsEnabled", Identifier, true);
        readAt = version;
    }
    return enabled;
}

int ReflectionCam::reflectionTextureResolution() {
    return SupportedResolution(QualityDataConfig::GetQualityParameterInt("Vexlo.GFX.PlanarReflectionsResolution",
                                                                         Identifier, DefaultResolution));
}

void ReflectionCam::CreateTarget() {
    const int side = reflectionTextureResolution();
    reflectionTarget =
        RenderTexture::Create({.width = side, .height = side, .mipmaps = true}, RenderTexture::Depth::Buffer);
    Shader::Globals().SetTexture("_reflectionLight", reflectionTarget);
}

void ReflectionCam::OnQualityUpdate() {
    if (reflectionTarget) Destroy(reflectionTarget);
    // Cleared so that, with reflections off, no reference to the destroyed texture remains, and so
    // that drawing can tell when it must make one.
    reflectionTarget = nullptr;
    Shader::Globals().SetKeyword("PLANAR_REFLECTION_ON", planarReflectionEnabled());
    if (planarReflectionEnabled()) CreateTarget();
}

void ReflectionCam::OnLateFrame() {
    if (planarReflectionEnabled() && reflectionCamera && reflectionCamera->Enabled()) DrawReflection();
}

float ReflectionCam::GetReflectionPlane() {
    return ReflectionPlane::Registered() ? ReflectionPlane::Registered()->GetReflectionPlane() : 0;
}

// Replaces the third row so that the near plane becomes `clipPlane`, given in camera space. q is
// the far corner of the view on the plane's inner side, and the scale makes the new far plane pass
// through it. With near 1 and far 3, the ordinary near plane (0, 0, -1, -1) gives q.w = 1/3, a
// scale of 3 and the row (0, 0, -2, -3), the very row it replaces. The plane must not pass through
// q, as that would divide by zero.
Matrix4 ReflectionCam::CreateObliqueProjectionMatrix(Matrix4 projection, Vector4 clipPlane) {
    const Matrix4& m = projection;
    const Vector4 q{(Sign(clipPlane.x) + m(0, 2)) / m(0, 0), (Sign(clipPlane.y) + m(1, 2)) / m(1, 1), -1,
                    (1 + m(2, 2)) / m(2, 3)};
    const Vector4 scaled = clipPlane * (2 * Vector4::Dot(m.Row(3), q) / Vector4::Dot(clipPlane, q));
    const Vector4 row = scaled - m.Row(3);
    for (int column = 0; column < 4; ++column) projection(2, column) = row[column];
    return projection;
}

Vector4 ReflectionCam::ClipPlane(const Matrix4& worldToCamera, float height) {
    // Planes transform by the inverse transpose, not by the matrix itself. (0, 1, 0, -height) is
    // zero on the plane and positive above it, so what lies above is kept.
    return worldToCamera.Inverse().Transposed() * Vector4{0, 1, 0, -height};
}

void ReflectionCam::MirrorPose(Vector3 position, Vector3 forward, Vector3 up, float height, Vector3& mirroredPosition,
                               Quaternion& mirroredRotation) {
    // With the plane at 2, a camera at 5 goes to -1.
    mirroredPosition = {position.x, 2 * height - position.y, position.z};
    // A rotation cannot mirror, so the up vector is the reflected one negated. It stays at right
    // angles to the forward vector, and a level camera stays upright.
    mirroredRotation = Quaternion::LookRotation({forward.x, -forward.y, forward.z}, {-up.x, up.y, -up.z});
}

void ReflectionCam::DrawReflection() {
    const Ref<Camera> camera = reflectionCamera;
    if (!camera) return;
    if (!reflectionTarget) CreateTarget();

    SceneObject& object = camera->GetObject();
    // The camera is the scene's own, so whatever is changed below is saved here and put back after
    // the render.
    const LayerMask savedMask = camera->CullingMask();
    const Color savedBackground = camera->Background();
    const ClearMode savedClear = camera->Clear();
    const Ref<RenderTexture> savedTarget = camera->Target();
    const Vector3 position = object.Position();
    const Quaternion rotation = object.Rotation();

    camera->SetCullingMask(cullingMask);
    camera->SetBackground(Color::Clear);
    camera->SetClear(ClearMode::Color);

    const float height = GetReflectionPlane();
    Vector3 mirroredPosition;
    Quaternion mirroredRotation;
    MirrorPose(position, object.Forward(), object.Up(), height, mirroredPosition, mirroredRotation);
    object.SetPosition(mirroredPosition);
    object.SetRotation(mirroredRotation);

    // Needs the mirrored pose already set, since the clip plane is expressed in that camera's
    // space. It cuts away what lies between the camera and the plane, which would otherwise hide
    // the reflection.
    camera->SetProjection(
        CreateObliqueProjectionMatrix(camera->Projection(), ClipPlane(camera->WorldToCamera(), height)));

    camera->SetTarget(reflectionTarget);
    camera->SetClear(ClearMode::Sky);
    camera->Render();

    camera->SetCullingMask(savedMask);
    camera->SetBackground(savedBackground);
    camera->SetClear(savedClear);
    camera->SetTarget(savedTarget);
    // Without this the next frame would build its oblique matrix from this one instead of from the
    // ordinary projection.
    camera->ResetProjection();
    object.SetPosition(position);
    object.SetRotation(rotation);
}

float ReflectionPlane::GetReflectionPlane() const {
    return GetObject().Position().y;
}

void ReflectionPlane::OnEnabled() {
    // The first plane enabled keeps the role; another one enabled while it is registered changes
    // nothing.
    if (!reflectionPlane) reflectionPlane = this;
}

} // namespace Ombrial::GFX
