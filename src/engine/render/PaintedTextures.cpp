/*
 * Paints textures on demand: a request for the device texture makes the canvas if there is none
 * and runs the subclass's paint step, which blits a material or draws a temporary copy of a
 * template. Enabling must come first, as it fills in the description that the canvas is made from
 * and lists the texture for the idle sweep. A template's copy is posed, framed by its vertices,
 * drawn large and shrunk into the canvas.
 */
#include "engine/render/PaintedTextures.h"

#include "base/Fields.h"
#include "base/RefList.h"
#include "base/ScopeExit.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/render/BuiltIn.h"
#include "engine/render/Drawing.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Time.h"

#include <algorithm>

namespace Engine {

DESCRIBE(PaintedTexture, FIELDS(_size, _wrap, _mipmaps))
DESCRIBE(PatternTexture, FIELDS(_material))
DESCRIBE(TemplatePicture, FIELDS(subject, yaw, pitch, roll, fieldOfView, focus, height, tint))

namespace {

constexpr int Supersampling = 2;
/// The room left around a subject that is fitted whole.
constexpr float FitMargin = 1.08f;
constexpr Color StudioRim{0.6f, 0.75f, 1, 0.25f};

/// Every vertex of the renderers, in a space turned like the camera.
std::vector<Vector3> PointsOf(std::span<const Ref<MeshRenderer>> renderers, Quaternion camera) {
    std::vector<Vector3> points;
    for (const Ref<MeshRenderer> renderer : renderers) {
        const Ref<SkinnedMeshRenderer> skinned = renderer.As<SkinnedMeshRenderer>();
        // Skinned vertices are baked in their present pose, so animation must be applied before
        // this runs. A renderer without a mesh must be filtered out by the caller.
        const MeshData data = skinned ? skinned->Bake() : renderer->GetMesh()->Data();
        for (const Vertex& vertex : data.vertices)
            points.push_back(camera.Inverse() * renderer->GetObject().TransformPoint(vertex.position));
    }
    return points;
}

/// Every painted texture that has been enabled and not yet destroyed.
RefList<PaintedTexture>& Painted() {
    static auto& painted = *new RefList<PaintedTexture>;
    return painted;
}

View Frame(const TemplatePicture& picture, std::span<const Ref<MeshRenderer>> renderers) {
    const Quaternion rotation = Quaternion::Euler(picture.pitch, 180 + picture.yaw, picture.roll);
    const std::vector<Vector3> points = PointsOf(renderers, rotation);
    // Zero is only for an empty list; as a seed otherwise it would stretch the box to the origin.
    Bounds bounds{points.empty() ? Vector3::Zero : points.front()};
    for (const Vector3 point : points) bounds.Encapsulate(point);

    const float aspect = static_cast<float>(picture.Width()) / static_cast<float>(picture.Height());
    const float slope = std::tan(picture.fieldOfView / 2 * Math::DegreesToRadians);
    const Vector3 center = picture.focus ? rotation.Inverse() * *picture.focus : bounds.center;
    float distance = 0.01f;
    for (const Vector3 point : points) {
        const Vector3 offset = point - center;
        const float spread = std::max(std::abs(offset.x) / aspect, std::abs(offset.y));
        // A point fits when its spread is at most the slope times its depth, `distance +
        // offset.z`. At 22 degrees the slope is about 0.194, so a point 1 up and 0.5 nearer than
        // the center needs 1.08 / 0.194 + 0.5, about 6.1.
        distance = std::max(distance, spread * FitMargin / slope - offset.z);
    }
    // Replaces the fitted distance, even if parts are then cut off: 0.7 at that slope gives 0.35 /
    // 0.194, about 1.8.
    if (picture.height) distance = *picture.height / 2 / slope;

    return {View::LookingFrom(rotation * (center + Vector3::Back * distance), rotation),
            Matrix4::Perspective(picture.fieldOfView, aspect, distance / 20, distance * 2 + bounds.Size().z)};
}

} // namespace

void PaintedTexture::OnEnabled() {
    _description = {.width = std::max(static_cast<int>(_size.x), 1),
                    .height = std::max(static_cast<int>(_size.y), 1),
                    .wrap = _wrap,
                    .mipmaps = _mipmaps};
    Changed();
    Painted().Add(*this);
}

int PaintedTexture::ReleaseIdle(int idleFrames) {
    int released = 0;
    Painted().Filter([&](PaintedTexture& texture) {
        // With `idleFrames` 300, a canvas last used in frame 1000 stays in frame 1299 and goes in
        // 1300. Both paths return true, so the texture stays listed.
        if (!texture._canvas || Time::FrameCount() - texture._lastUsedFrame < idleFrames) return true;
        texture._canvas.reset();
        texture._painted = {};
        Changed();
        ++released;
        return true;
    });
    return released;
}

DeviceId PaintedTexture::OnDevice() {
    _lastUsedFrame = Time::FrameCount();
    if (!_canvas) _canvas = std::make_unique<RenderTexture>(_description);
    if (!_painted) {
        // Marked before painting, so that a request for this same texture from within `Paint` does
        // not start painting again.
        _painted = {0, nullptr};
        const Drawing::Interlude interlude;
        Paint(*_canvas);
    }
    return _canvas->OnDevice();
}

void PatternTexture::Paint(RenderTexture& canvas) {
    Drawing::Blit(nullptr, canvas, *_material);
}

void TemplatePicture::Paint(RenderTexture& canvas) {
    const Ref<SceneObject> copy =
        Instantiate(subject, {.position = Vector3::Zero, .rotation = Quaternion{}, .active = true});
    // The scene's own grading and mist do not belong in a picture that outlives it.
    const ScopeExit restore{[copy, globals = std::exchange(Shader::Globals(), {})] {
        // Runs when an exception leaves the function too. The globals were emptied as the capture
        // was made, before anything is drawn.
        Shader::Globals() = globals;
        DestroyNow(copy);
    }};
    // A step of zero poses the copy before its vertices are measured and drawn.
    for (const Ref<AnimationPlayer> player : copy->GetComponentsInChildren<AnimationPlayer>()) player->Update(0);

    std::vector<Ref<MeshRenderer>> renderers = copy->GetComponentsInChildren<MeshRenderer>();
    std::erase_if(renderers, [](Ref<MeshRenderer> renderer) { return !renderer->Enabled() || !renderer->GetMesh(); });
    const View view = Frame(*this, renderers);
    DrawList list;
    for (const Ref<MeshRenderer> renderer : renderers) {
        renderer->Overrides().SetColor("_RimColor", StudioRim);
        if (tint) renderer->Overrides().SetColor("_Tint", *tint);
        // Measured from the copy itself, so the choice does not hang on the camera's distance.
        // Renderers skipped here have still counted in the framing.
        if (renderer->IsInDetailRange(copy->Position())) renderer->Submit(view, list);
    }
    Drawing::Sort(list);

    // A 256 pixel picture is drawn at 512 each way, four pixels for each one in the canvas.
    RenderTexture large({.width = Width() * Supersampling, .height = Height() * Supersampling, .mipmaps = true},
                        RenderTexture::Depth::Buffer);
    Drawing::SetTarget({large});
    Drawing::SetView(view);
    Lighting::ApplyStudio(view);
    for (const DrawItem& item : list) Drawing::Draw(item);
    Drawing::Blit(large, canvas, *BuiltIn::FindMaterial("copy"), 1);
}

} // namespace Engine
