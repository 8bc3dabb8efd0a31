#pragma once
#include "base/Enum.h"
#include "engine/render/Lighting.h"
#include "engine/render/View.h"
#include "engine/scene/Component.h"

#include <span>

namespace Engine {

class RenderTexture;
class Shader;
namespace Drawing {
struct Target;
}

/// What a camera paints before it draws. `Depth` keeps the picture of the cameras before it.
enum class ClearMode { Sky, Color, Depth, Nothing };
ENUM_NAMES(ClearMode, Sky, Color, Depth, Nothing)

/// A component beside a camera that reworks its picture. The enabled ones run in the order of the components.
class IImageEffect {
public:
    /// It must fill `destination`, usually with `Drawing::Blit`.
    virtual void OnImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) = 0;

protected:
    ~IImageEffect() = default;
};

/// Looks along its object's +z. Screen points are pixels from the bottom left, with z the depth in metres.
class Camera final : public Component {
    ENGINE_COMPONENT(Camera)

public:
    Camera();
    ~Camera() override;

    /// The enabled camera whose object is tagged "MainCamera", the latest enabled if several are; may be empty.
    static Ref<Camera> Main();
    /// The enabled ones, in the order in which they draw.
    static std::vector<Ref<Camera>> All();
    /// Whether `sees` holds for one of the enabled cameras that draw `layer`, asked in no particular order.
    template <class Sees> static bool AnyDrawing(int layer, Sees&& sees) {
        for (const Camera* camera : EnabledCameras())
            if (camera->CullingMask().Contains(layer) && sees(*camera)) return true;
        return false;
    }

    /// Vertical, in degrees.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearPlane() const { return _nearPlane; }
    void SetNearPlane(float distance) { _nearPlane = distance; }
    float FarPlane() const { return _farPlane; }
    void SetFarPlane(float distance) { _farPlane = distance; }
    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    /// Half the height of the view.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    LayerMask CullingMask() const { return _cullingMask; }
    void SetCullingMask(LayerMask mask) { _cullingMask = mask; }
    ClearMode Clear() const { return _clear; }
    void SetClear(ClearMode clear) { _clear = clear; }
    Color Background() const { return _background; }
    void SetBackground(Color color) { _background = color; }
    /// Higher orders draw later, over lower ones.
    float Order() const { return _order; }
    void SetOrder(float order) { _order = order; }
    /// The part of the target that it fills, from 0 to 1.
    Rect Viewport() const { return _viewport; }
    /// Whether it paints every pixel of its target, so that what was there before cannot show.
    bool CoversTarget() const;
    /// Empty for the screen.
    Ref<RenderTexture> Target() const { return _target; }
    void SetTarget(Ref<RenderTexture> target) { _target = target; }
    /// Has it draw the depth of opaque things first, into the global texture "_CameraDepthTexture".
    void SetMakesDepthTexture(bool makes) { _makesDepthTexture = makes; }

    PixelRect Pixels() const;
    float Aspect() const;
    Matrix4 WorldToCamera() const;
    Matrix4 Projection() const;
    /// Holds until `ResetProjection`.
    void SetProjection(const Matrix4& projection) { _projection = projection; }
    void ResetProjection() { _projection.reset(); }
    View GetView() const;
    /// Whether a box lies in its frustum, whatever the layers.
    bool Sees(const Bounds& bounds) const;

    /// z is negative behind the camera.
    Vector3 WorldToScreen(Vector3 point) const;
    Vector3 ScreenToWorld(Vector3 point) const;
    /// Viewport points run from 0 to 1.
    Vector3 WorldToViewport(Vector3 point) const;
    Vector3 ViewportToWorld(Vector3 point) const;
    /// From the near plane.
    Ray ScreenToRay(Vector2 point) const;
    /// How much of the world the view spans from bottom to top at a depth, so that something can keep its size on
    /// screen whatever its distance.
    float ViewHeightAt(float depth) const;

    /// Draws now, enabled or not. A `replacement` shader draws everything in place of the materials' own.
    void Render(Ref<Shader> replacement = nullptr);
    /// Draws the six faces of a cube texture from where it stands.
    void RenderToCube(RenderTexture& cube);
    std::vector<Ref<IImageEffect>> ImageEffects() const;
    /// Whether `ImageEffects` has any, found without making the list.
    bool HasImageEffects() const;
    /// A camera drawn later over another, into a nearer share of the depth range.
    struct InFront {
        Ref<Camera> camera;
        Vector2 depthRange;
    };
    /// For the frame: draws with `target` standing in for its own, into that share of its depth buffer (see
    /// `Drawing::Target::depthRange`). The cameras `inFront`, which must see none of its layers, may have their opaque
    /// things drawn first; each then draws the rest at its own turn.
    void RenderInto(Ref<RenderTexture> target, Ref<Shader> replacement = nullptr, Vector2 depthRange = {0, 1},
                    std::span<const InFront> inFront = {});
    /// For a camera in front of another: draws its opaque things now, unless one of them might be hidden by what is
    /// drawn after it, and keeps the rest for its `RenderInto`.
    void RenderOpaqueFirst(Ref<RenderTexture> target, Vector2 depthRange);
    bool MakesDepthTexture() const { return _makesDepthTexture; }

    void OnEnabled() override;
    void OnDisabled() override;

private:
    /// In the order enabled.
    static std::span<Camera* const> EnabledCameras();

    struct OpaqueDrawn {
        View view;
        Lighting::SceneLight light;
        /// Where the rest begin in the order of `_opaqueDraws`.
        size_t rest;
        /// A frame cut short leaves nothing for the next.
        int frame;
    };

    Drawing::Target TargetFor(Ref<RenderTexture> target, Vector2 depthRange) const;
    void DrawDepthTexture(const View& view);
    void ApplyImageEffects(Ref<RenderTexture> target);

    float _fieldOfView = 60;
    float _nearPlane = 0.1f;
    float _farPlane = 500;
    bool _orthographic = false;
    float _orthographicSize = 5;
    LayerMask _cullingMask = LayerMask::All;
    ClearMode _clear = ClearMode::Sky;
    Color _background = Color::Black;
    float _order = 0;
    Rect _viewport{0, 0, 1, 1};
    Ref<RenderTexture> _target;
    bool _makesDepthTexture = false;

    std::optional<Matrix4> _projection;
    std::unique_ptr<RenderTexture> _depthTexture;
    /// Until its turn in the frame, when its opaque things were drawn ahead of it.
    std::optional<OpaqueDrawn> _opaqueDrawn;
    /// What those came from, which keeps its memory from frame to frame.
    SortedDraws _opaqueDraws;
};

} // namespace Engine
