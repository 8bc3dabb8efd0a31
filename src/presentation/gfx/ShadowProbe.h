#pragma once
#include "engine/math/Matrix4.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

namespace Engine {
class Camera;
class Light;
class RenderTexture;
class Shader;
} // namespace Engine

namespace Ombrial::GFX {

/// The sun's shadow over a box of the scene, baked once into a small depth map when the probe is enabled and at
/// each quality change, which surfaces read while "SHADOW_PROBES_ON" is on. The box is the object's unit cube.
class ShadowProbe final : public Engine::Component {
    ENGINE_COMPONENT(ShadowProbe)

public:
    struct Transformation {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };

    static void InitializeOnGameLoadMethod();
    static bool shadowProbesEnabled();
    static int shadowMaskResolution();

    /// The box around `targetBox` (which maps the unit cube to the world) that is aligned with `direction`: its
    /// centre, a rotation whose forward is `direction`, and its half-width, half-height and half-depth.
    static Transformation GetBestFitDirectionAlignedBox(const Matrix4& targetBox, Vector3 direction);

    void EnableShadowProbes() { BakeShadowMap(); }
    void DisableShadowProbe();
    void BakeShadowMap();
    void UpdateShadowProjection();
    void UploadShadowParams() const;

    int MapWidth() const { return width; }
    int MapHeight() const { return height; }
    Ref<Engine::RenderTexture> ShadowMap() const { return shadowMap; }

    void OnEnabled() override;
    void OnDisabled() override;

private:
    static void OnQualityUpdate();
    void OnQualityUpdateInstance();
    Ref<Engine::Camera> GetShadowCamera() const;

    Ref<Engine::Light> sun;
    LayerMask cullingMask;
    float bias = -0.08f;
    float smoothness = 0.16f;

    Ref<Engine::RenderTexture> shadowMap;
    Ref<Engine::Shader> bakeShader;
    Transformation lightFrustum;
    Matrix4 cameraProjection;
    Vector3 cameraPosition;
    Quaternion cameraRotation;
    Vector3 cameraScale;
    float aspectRatioRaw = 1, depth = 1, inverseDepth = 1;
    int width = 0, height = 0;

    static inline std::array<Vector3, 8> verts;
    static inline std::array<float, 8> distances;
    static constexpr std::array edgePairVert{1, 3, 0, 7, 5, 1};
};

} // namespace Ombrial::GFX
