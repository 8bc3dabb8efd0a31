#include "engine/render/Camera.h"

#include "base/Log.h"
#include "engine/render/BuiltIn.h"
#include "engine/render/Drawing.h"
#include "engine/render/Environment.h"
#include "engine/render/FlatDrawing.h"
#include "engine/render/Lighting.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/StaticBatches.h"
#include "engine/scene/Time.h"

#include <algorithm>

namespace Engine {
namespace {

/// Adds to `list` what the view shows. `ownMaterials`: whether they are drawn with the materials that they have.
void VisibleItems(const View& view, bool ownMaterials, DrawList& list) {
    StaticBatches::Submit(view, ownMaterials ? StaticBatches::Pick::FacingEye : StaticBatches::Pick::All, list);
    // Read from the listing alone for each renderer that is passed over, unless its box must be measured anew.
    for (Renderer::Listed& listed : Renderer::Listing()) {
        if (listed.batched || listed.idle || !view.layers.Contains(listed.layer)) continue;
        Renderer* const renderer = listed.renderer;
        if (listed.detailed && !renderer->IsInDetailRange(view.eye)) continue;
        if (const Bounds bounds = Renderer::ListedBounds(listed); view.frustum.Touches(bounds))
            renderer->SubmitMeasured(view, bounds, list);
    }
    for (FlatDrawing* drawing : FlatDrawing::All()) drawing->Submit(view, list);
}

const Material* SkyMaterial(const Camera& camera, Ref<Shader> replacement) {
    const Ref<Environment> environment = Environment::Current();
    const bool drawsSky = camera.Clear() == ClearMode::Sky && !camera.Orthographic() && !replacement;
    return drawsSky && environment && environment->sky ? environment->sky.Get() : nullptr;
}

/// Fills `draws` with what a camera shows, and the order in which it is drawn; everything with the `substitute` where
/// there is one.
void Gather(const View& view, const Material* sky, const Material* substitute, SortedDraws& draws) {
    DrawList& list = draws.items;
    VisibleItems(view, !substitute, list);
    if (substitute)
        for (DrawItem& item : list) item.material = substitute;
    // After everything opaque, so that only the pixels that stay sky are shaded, and only the bands of it in view.
    if (sky)
        list.push_back({.mesh = &BuiltIn::SkyDome(),
                        .indices = BuiltIn::SkyDomeInView(view.viewProjection),
                        .material = sky,
                        .queue = RenderQueue::LastOpaque});
    Drawing::Sort(draws);
}

/// Whether every pass of its shader meets `test`; what is not drawn meets any.
template <class Test> bool EachPass(const DrawItem& item, Test test) {
    if (!item.material || !item.material->GetShader()) return true;
    const Shader& shader = *item.material->GetShader();
    for (int pass = 0; pass < shader.PassCount(); ++pass)
        if (!test(shader.PassState(pass))) return false;
    return true;
}

/// Whether it is drawn only where nothing nearer was, and so is hidden by whatever is drawn in front of it first.
bool HiddenByNearer(const DrawItem& item) {
    return !item.ignoresDepth &&
           EachPass(item, [](const DrawState& state) { return state.depthTest == DepthTest::LessOrEqual; });
}

bool HidesFarther(const DrawItem& item) {
    return HiddenByNearer(item) && EachPass(item, [](const DrawState& state) { return state.writesDepth; });
}

bool IsOpaque(const DrawItem& item) {
    return item.queue <= RenderQueue::LastOpaque;
}

void Begin(const Lighting::SceneLight& light, const View& view, const Drawing::Target& target) {
    Lighting::Apply(light);
    Drawing::SetTarget(target);
    Drawing::SetView(view);
}

/// When all that a camera draws is hidden by what lies nearer, the opaque things of the cameras drawn later in front
/// of it go first, and the depth test spares it the pixels that they cover.
void DrawScene(const Camera& camera, const View& view, const Drawing::Target& target, Ref<Shader> replacement,
               std::span<const Camera::InFront> inFront = {}) {
    StaticBatches::Refresh();
    // Worked out once, and put back after the cameras in front have drawn their own.
    const Lighting::SceneLight light = Lighting::OfScene(view);
    Begin(light, view, target);
    const Material* sky = SkyMaterial(camera, replacement);
    std::optional<Material> substitute;
    if (replacement) substitute.emplace(replacement);
    const Drawing::KeptList draws;
    Gather(view, sky, substitute ? &*substitute : nullptr, *draws);
    Drawing::UploadMeshes(draws->items);
    // The sky dome lies behind everything in every direction, so it paints each pixel that nothing else does, and a
    // software renderer is spared filling the whole screen with a colour that never shows.
    const bool isInFront = target.depthRange.y < 1;
    if (camera.Clear() == ClearMode::Depth && !isInFront) Drawing::Clear(std::nullopt);
    if (camera.Clear() == ClearMode::Color || camera.Clear() == ClearMode::Sky)
        Drawing::Clear(sky ? std::nullopt : std::optional(camera.Background()));

    if (!inFront.empty() && !camera.HasImageEffects() && std::ranges::all_of(draws->items, HiddenByNearer)) {
        for (const auto& [front, depthRange] : inFront) front->RenderOpaqueFirst(target.texture, depthRange);
        Begin(light, view, target);
    }
    for (const uint32_t place : draws->order) Drawing::Draw(draws->items[place]);
}

} // namespace

bool Camera::CoversTarget() const {
    return _viewport == Rect{0, 0, 1, 1} && (_clear == ClearMode::Sky || _clear == ClearMode::Color);
}

bool Camera::HasImageEffects() const {
    return std::ranges::any_of(GetObject().ComponentList(), [](Component* component) {
        return component->Enabled() && CachedCast<IImageEffect>(component) != nullptr;
    });
}

std::vector<Ref<IImageEffect>> Camera::ImageEffects() const {
    std::vector<Ref<IImageEffect>> effects = GetComponents<IImageEffect>();
    std::erase_if(effects, [](Ref<IImageEffect> effect) { return !effect.As<Component>()->Enabled(); });
    return effects;
}

void Camera::Render(Ref<Shader> replacement) {
    if (!RenderDevice::Current().Draws()) return;
    const Drawing::Interlude interlude;
    RenderInto(_target, replacement);
}

Drawing::Target Camera::TargetFor(Ref<RenderTexture> target, Vector2 depthRange) const {
    const bool fillsTarget = _viewport == Rect{0, 0, 1, 1};
    return {
        .texture = target, .viewport = fillsTarget ? std::nullopt : std::optional(Pixels()), .depthRange = depthRange};
}

void Camera::RenderInto(Ref<RenderTexture> target, Ref<Shader> replacement, Vector2 depthRange,
                        std::span<const InFront> inFront) {
    if (_opaqueDrawn && _opaqueDrawn->frame != Time::FrameCount()) _opaqueDrawn.reset();
    if (_opaqueDrawn) {
        const OpaqueDrawn drawn = *std::exchange(_opaqueDrawn, std::nullopt);
        // Taken out of the camera while it is drawn, which may draw this camera's things again.
        const Drawing::KeptList draws;
        std::swap(*draws, _opaqueDraws);
        Begin(drawn.light, drawn.view, TargetFor(target, depthRange));
        for (size_t index = drawn.rest; index < draws->order.size(); ++index) Drawing::Draw(draws->InOrder(index));
        return;
    }
    const View view = GetView();
    if (_makesDepthTexture) DrawDepthTexture(view);
    DrawScene(*this, view, TargetFor(target, depthRange), replacement, inFront);
    if (target && !replacement) ApplyImageEffects(target);
}

void Camera::RenderOpaqueFirst(Ref<RenderTexture> target, Vector2 depthRange) {
    _opaqueDrawn.reset();
    const View view = GetView();
    const Lighting::SceneLight light = Lighting::OfScene(view);
    Begin(light, view, TargetFor(target, depthRange));
    const Drawing::KeptList draws;
    Gather(view, SkyMaterial(*this, nullptr), nullptr, *draws);
    const auto isOpaque = [&](uint32_t place) { return IsOpaque(draws->items[place]); };
    const auto rest = std::ranges::find_if_not(draws->order, isOpaque);
    const auto hidesFarther = [&](uint32_t place) { return HidesFarther(draws->items[place]); };
    if (!std::all_of(draws->order.begin(), rest, hidesFarther)) return;
    Drawing::UploadMeshes(draws->items);
    for (auto place = draws->order.begin(); place != rest; ++place) Drawing::Draw(draws->items[*place]);
    // All of them are kept, so that no draw is copied, and the memory of each goes on serving.
    const auto restStarts = static_cast<size_t>(rest - draws->order.begin());
    std::swap(_opaqueDraws, *draws);
    _opaqueDrawn = OpaqueDrawn{view, light, restStarts, Time::FrameCount()};
}

void Camera::DrawDepthTexture(const View& view) {
    const TextureDescription description{Pixels().width, Pixels().height, TextureFormat::Depth, TextureFilter::Nearest};
    if (!_depthTexture || _depthTexture->Description() != description)
        _depthTexture = std::make_unique<RenderTexture>(description);

    StaticBatches::Refresh();
    Drawing::SetTarget({_depthTexture.get()});
    Drawing::SetView(view);
    Drawing::Clear(std::nullopt);
    const Drawing::KeptList draws;
    VisibleItems(view, false, draws->items);
    for (DrawItem item : draws->items) {
        item.material = BuiltIn::FindMaterial("depth").Get();
        if (IsOpaque(item)) Drawing::Draw(item, 1);
    }
    Shader::Globals().SetTexture("_CameraDepthTexture", _depthTexture.get());
}

void Camera::ApplyImageEffects(Ref<RenderTexture> target) {
    if (!HasImageEffects()) return;
    const std::vector<Ref<IImageEffect>> effects = ImageEffects();
    if (effects.empty()) return;

    const Ref<RenderTexture> spare = RenderTexture::Borrow(target->Description());
    Ref<RenderTexture> source = target, destination = spare;
    for (const Ref<IImageEffect> effect : effects) {
        try {
            if (!effect) continue;
            effect->OnImage(source, destination);
            std::swap(source, destination);
        } catch (...) {
            Log::Fault("An image effect");
        }
    }
    if (source != target) Drawing::Blit(source, target);
    RenderTexture::Release(spare);
}

void Camera::RenderToCube(RenderTexture& cube) {
    if (!RenderDevice::Current().Draws()) return;
    constexpr Vector3 FaceAngles[] = {{0, 90}, {0, -90}, {-90, 0}, {90, 0}, {0, 0}, {0, 180}};
    // The faces of a cube are stored top row first.
    const Matrix4 projection =
        Matrix4::Compose({}, {}, {1, -1, 1}) * Matrix4::Perspective(90, 1, _nearPlane, _farPlane);

    const Drawing::Interlude interlude;
    for (int face = 0; const Vector3 angles : FaceAngles) {
        View view(View::LookingFrom(GetObject().Position(), Quaternion::Euler(angles)), projection);
        view.layers = _cullingMask;
        view.camera = this;
        DrawScene(*this, view, {.texture = cube, .cubeFace = face++}, nullptr);
    }
}

} // namespace Engine
