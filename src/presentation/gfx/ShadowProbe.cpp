/*
 * Renders the depth of a box of the scene, as the sun sees it, into a texture and publishes that
 * with its matrix and bias as shader globals. BakeShadowMap leads: UpdateShadowProjection fits a
 * box along the light and sets the camera pose and map size, GetShadowCamera builds a short-lived
 * camera from them, and UploadShadowParams sends the scaled bias. A static listener switches the
 * shader keyword at a quality update, while each enabled probe listens for itself to rebuild its
 * map.
 */
#include "presentation/gfx/ShadowProbe.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "presentation/quality/QualityDataConfig.h"
#include "presentation/quality/QualitySystems.h"

#include <cmath>

namespace Ombrial::GFX {

DESCRIBE(ShadowProbe, FIELDS(cullingMask, bias, smoothness), OPTIONAL(sun))

using namespace Engine;

namespace {

constexpr std::string_view Identifier = "Vexlo.GFX.ShadowProbes";
constexpr int DefaultResolution = 256;

} // namespace

void ShadowProbe::InitializeOnGameLoadMethod() {
    QualityDataConfig::OnQualityUpdate.Add(&OnQualityUpdate);
    Log::Info("System registered to quality update: Shadow Probe");
}

bool ShadowProbe::shadowProbesEnabled() {
    return QualityDataConfig::GetQualityParameterBool("ShadowProbesEnabled", Identifier, true);
}

int ShadowProbe::shadowMaskResolution() {
    return SupportedResolution(
        QualityDataConfig::GetQualityParameterInt("Vexlo.GFX.ShadowProbesResolution", Identifier, DefaultResolution));
}

void ShadowProbe::OnQualityUpdate() {
    Shader::Globals().SetKeyword("SHADOW_PROBES_ON", shadowProbesEnabled());
}

// A tier can change the map's resolution or switch probes off, so the old map goes first and a new
// one follows only where probes are on.
void ShadowProbe::OnQualityUpdateInstance() {
    DisableShadowProbe();
    if (shadowProbesEnabled()) BakeShadowMap();
}

void ShadowProbe::OnEnabled() {
    QualityDataConfig::OnQualityUpdate.Add(this, &ShadowProbe::OnQualityUpdateInstance);
    BakeShadowMap();
}

void ShadowProbe::OnDisabled() {
    QualityDataConfig::OnQualityUpdate.Remove(this, &ShadowProbe::OnQualityUpdateInstance);
    DisableShadowProbe();
}

void ShadowProbe::DisableShadowProbe() {
    if (shadowMap) Destroy(shadowMap);
    shadowMap = nullptr;
}

ShadowProbe::Transformation ShadowProbe::GetBestFitDirectionAlignedBox(const Matrix4& targetBox, Vector3 direction) {
    const Vector3 d = direction.Normalized();
    const Vector3 centre = targetBox.TransformPoint({});
    for (int k = 0; k < 8; ++k) {
        const Vector3 corner{k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f, k & 4 ? 0.5f : -0.5f};
        // Corners are kept relative to the centre and split in two: the distance along the light,
        // and the rest, flattened onto the plane across it. The arrays are static and shared by
        // all probes, so calls must not overlap.
        verts[k] = targetBox.TransformPoint(corner) - centre;
        distances[k] = Vector3::Dot(verts[k], d);
        verts[k] -= d * distances[k];
    }
    int minIndex = 0, maxIndex = 0;
    for (int k = 1; k < 8; ++k) {
        if (distances[k] < distances[minIndex]) minIndex = k;
        if (distances[k] > distances[maxIndex]) maxIndex = k;
    }
    // The corners are symmetric about the centre, so the farthest one gives half the depth. It has
    // to be read before the loop below reuses `distances`. For a unit cube lit along (1, 1, 1),
    // corners 0 and 7 lie at about -0.866 and 0.866, which makes this 0.866.
    const float depthHalf = std::abs(distances[maxIndex]);

    float boxWidth = 0, boxHeight = 0;
    Vector3 axis;
    for (int i = 0; i < std::ssize(edgePairVert); ++i) {
        const int j = edgePairVert[i];
        // For a light oblique to the box, edges touching either extreme corner fall inside the
        // outline and are passed over; in the same example 1-3, 4-5 and 5-1 remain.
        if (i == minIndex || i == maxIndex || j == minIndex || j == maxIndex) continue;
        const Vector3 edge = verts[j] - verts[i];
        axis = edge.Normalized();
        boxWidth = (verts[i] - axis * Vector3::Dot(verts[i], axis)).Length();
        int largest = 0;
        for (int k = 0; k < 8; ++k) {
            distances[k] = Vector3::Dot(verts[k], axis);
            if (distances[k] > distances[largest]) largest = k;
        }
        boxHeight = std::abs(distances[largest]);
    }
    return {centre, Quaternion::LookRotation(d, Vector3::Cross(axis, d)), {boxWidth, boxHeight, depthHalf}};
}

void ShadowProbe::UpdateShadowProjection() {
    const SceneObject& light = sun ? sun->GetObject() : GetObject();
    lightFrustum = GetBestFitDirectionAlignedBox(GetObject().LocalToWorld(), light.Forward());
    cameraScale = lightFrustum.scale;
    cameraRotation = lightFrustum.rotation;
    // Backing off by the half-depth puts the camera on the box's near face, so a depth range from
    // 0 to twice that spans the box: with 5, it stands 5 before the centre and sees 10.
    cameraPosition = lightFrustum.position - cameraRotation * Vector3::Forward * cameraScale.z;
    cameraProjection =
        Matrix4::Orthographic(-cameraScale.x, cameraScale.x, -cameraScale.y, cameraScale.y, 0, 2 * cameraScale.z);
    depth = cameraScale.z;
    inverseDepth = 1 / depth;
    aspectRatioRaw = std::abs(cameraScale.y / cameraScale.x);

    const int resolution = shadowMaskResolution();
    // The longer side gets the full resolution and the shorter is rounded up: half-sizes 10 by 4
    // at 256 give 256 by 103.
    if (aspectRatioRaw <= 1) {
        width = resolution;
        height = static_cast<int>(std::ceil(aspectRatioRaw * resolution));
    } else {
        height = resolution;
        width = static_cast<int>(std::ceil(resolution / aspectRatioRaw));
    }
}

// The caller has to destroy the new scene object, as BakeShadowMap does.
Ref<Camera> ShadowProbe::GetShadowCamera() const {
    const Ref<SceneObject> holder = SceneObject::Create("Shadow probe camera");
    holder->SetPosition(cameraPosition);
    holder->SetRotation(cameraRotation);
    const Ref<Camera> camera = holder->AddComponent<Camera>();
    camera->SetEnabled(false);
    camera->SetOrthographic(true);
    camera->SetProjection(cameraProjection);
    camera->SetCullingMask(cullingMask);
    camera->SetClear(ClearMode::Color);
    camera->SetBackground(Color::White);
    camera->SetMakesDepthTexture(false);
    return camera;
}

void ShadowProbe::UploadShadowParams() const {
    // Both are divided by the half-depth that UpdateShadowProjection left: the default -0.08 and
    // 0.16 at a half-depth of 4 give -0.02 and 0.02.
    Shader::Globals().SetVector("_shadowProbeParameters",
                                {bias * inverseDepth, inverseDepth * (bias + smoothness), 0, 0});
}

void ShadowProbe::BakeShadowMap() {
    if (!sun) return;
    bakeShader = Shader::Find("Hidden/Vexlo/Bakers/DepthBake");
    UpdateShadowProjection();
    DisableShadowProbe();
    shadowMap = RenderTexture::Create({.width = width, .height = height, .format = TextureFormat::R8},
                                      RenderTexture::Depth::Buffer);
    const Ref<Camera> camera = GetShadowCamera();
    Shader::Globals().SetMatrix("_shadowProbeProjection", camera->Projection() * camera->WorldToCamera());
    camera->SetTarget(shadowMap);
    camera->Render(bakeShader);
    Shader::Globals().SetTexture("_shadowProbeMap", shadowMap);
    UploadShadowParams();
    camera->SetTarget(nullptr);
    DestroyNow(camera->GetObject());
}

} // namespace Ombrial::GFX
