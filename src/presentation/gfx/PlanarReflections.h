#pragma once
#include "engine/math/Matrix4.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

namespace Engine {
class Camera;
class RenderTexture;
} // namespace Engine

namespace Ombrial::GFX {

/// Draws its view camera once more each frame, mirrored in the reflection plane, into the square texture
/// "_reflectionLight" that water and polished floors read while "PLANAR_REFLECTION_ON" is on.
class ReflectionCam final : public Engine::Component {
    ENGINE_COMPONENT(ReflectionCam)

public:
    static constexpr bool ForDrawing = true;
    static void InitializeOnGameLoadMethod();
    static bool planarReflectionEnabled();
    static int reflectionTextureResolution();
    static Ref<Engine::RenderTexture> ReflectionTarget() { return reflectionTarget; }

    /// The height of the mirror: the registered plane's, else 0.
    static float GetReflectionPlane();
    /// Moves the near plane of `projection` onto `clipPlane`, given in camera space, keeping the far plane's reach.
    static Matrix4 CreateObliqueProjectionMatrix(Matrix4 projection, Vector4 clipPlane);
    /// The mirror's own plane, y = `height`, in the space of a camera with this world-to-camera matrix: the mirrored
    /// view keeps only what lies above it.
    static Vector4 ClipPlane(const Matrix4& worldToCamera, float height);
    /// Where the mirrored camera stands and how it is turned.
    static void MirrorPose(Vector3 position, Vector3 forward, Vector3 up, float height, Vector3& mirroredPosition,
                           Quaternion& mirroredRotation);

    void DrawReflection();

    void OnLateFrame() override;

private:
    static void OnQualityUpdate();
    static void CreateTarget();

    static inline Ref<Engine::RenderTexture> reflectionTarget;
    Ref<Engine::Camera> reflectionCamera;
    LayerMask cullingMask;
};

/// Marks the height of the mirror for `ReflectionCam`; the plane is level whatever the object's turn. The first one
/// enabled holds until it is destroyed.
class ReflectionPlane final : public Engine::Component {
    ENGINE_COMPONENT(ReflectionPlane)

public:
    static Ref<ReflectionPlane> Registered() { return reflectionPlane; }
    float GetReflectionPlane() const;

    void OnEnabled() override;

private:
    static inline Ref<ReflectionPlane> reflectionPlane;
};

} // namespace Ombrial::GFX
