#include "engine/render/Rendering.h"

#include "base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawing.h"
#include "engine/render/FlatDrawing.h"
#include "engine/render/Lighting.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameLoop.h"

#include <algorithm>

namespace Engine::Rendering {
namespace {

constexpr int SmoothEdgesLevel = 3;
constexpr int SmoothEdgeSamples = 4;
/// Interface elements that are turned in depth stay inside this.
constexpr float OverlayDepth = 10000;
/// The share of the depth range that each camera drawn over others on the screen takes at the near end.
constexpr float LayerDepth = 1.0f / 64;

int qualityLevel = 0;
FrameCounts lastFrame;

ENGINE_ON_RESET([] { qualityLevel = 0; })

bool DrawsOnScreen(Ref<Camera> camera) {
    return camera && !camera->Target();
}

/// For each camera, the share of the depth range that it draws into. A camera on the screen that clears only the
/// depth (the arms over the world) shows in front of those before it. Instead of clearing the whole screen's depth
/// again, each such camera takes a nearer share, and the first camera the rest.
std::vector<Vector2> DepthRanges(const std::vector<Ref<Camera>>& cameras) {
    const auto first = std::ranges::find_if(cameras, DrawsOnScreen);
    const auto isLayer = [](Ref<Camera> camera) {
        return DrawsOnScreen(camera) && camera->Clear() == ClearMode::Depth;
    };
    const float layers =
        first == cameras.end() ? 0 : static_cast<float>(std::count_if(first + 1, cameras.end(), isLayer));
    std::vector<Vector2> ranges(cameras.size(), {0, 1});
    float layer = 0;
    for (auto camera = first; camera != cameras.end(); ++camera) {
        if (!DrawsOnScreen(*camera)) continue;
        if (camera != first && isLayer(*camera)) ++layer;
        const float nearest = (layers - layer) * LayerDepth;
        ranges[camera - cameras.begin()] = {nearest, layer == 0 ? 1 : nearest + LayerDepth};
    }
    return ranges;
}

/// The cameras drawn over the first on the screen, when each clears only the depth and sees layers of its own, with no
/// image effects or depth texture: their opaque things can be drawn before the first camera's.
std::vector<Camera::InFront> InFrontOfFirst(const std::vector<Ref<Camera>>& cameras,
                                            const std::vector<Vector2>& depthRanges) {
    const auto first = std::ranges::find_if(cameras, DrawsOnScreen);
    if (first == cameras.end()) return {};
    std::vector<Camera::InFront> inFront;
    LayerMask seen = (*first)->CullingMask();
    for (auto camera = first + 1; camera != cameras.end(); ++camera) {
        if (!DrawsOnScreen(*camera)) continue;
        const bool fits = (*camera)->Clear() == ClearMode::Depth && ((*camera)->CullingMask() & seen).bits == 0 &&
                          !(*camera)->HasImageEffects() && !(*camera)->MakesDepthTexture();
        if (!fits) return {};
        seen = seen | (*camera)->CullingMask();
        inFront.push_back({*camera, depthRanges[camera - cameras.begin()]});
    }
    return inFront;
}

void DrawCameras() {
    const std::vector<Ref<Camera>> cameras = Camera::All();
    // Image effects cannot read the screen, so with any of them the cameras share a texture that is copied there.
    const auto hasEffects = [](Ref<Camera> camera) { return !camera->Target() && camera->HasImageEffects(); };
    Ref<RenderTexture> screen;
    if (std::ranges::any_of(cameras, hasEffects))
        screen = RenderTexture::Borrow({Screen::Width(), Screen::Height()}, RenderTexture::Depth::Buffer);

    Drawing::SetTarget({screen});
    const auto first = std::ranges::find_if(cameras, DrawsOnScreen);
    if (first == cameras.end() || !(*first)->CoversTarget()) Drawing::Clear(Color::Black);
    const std::vector<Vector2> depthRanges = DepthRanges(cameras);
    const std::vector<Camera::InFront> inFront = InFrontOfFirst(cameras, depthRanges);
    for (size_t index = 0; index < cameras.size(); ++index) {
        const Ref<Camera> camera = cameras[index];
        try {
            const bool isFirst = index == static_cast<size_t>(first - cameras.begin());
            const auto front = isFirst ? std::span(inFront) : std::span<const Camera::InFront>();
            if (camera)
                camera->RenderInto(camera->Target() ? camera->Target() : screen, nullptr, depthRanges[index], front);
        } catch (...) {
            Log::Fault("Drawing a camera");
        }
    }
    if (screen) Drawing::Blit(screen, nullptr);
    RenderTexture::Release(screen);
}

void DrawOverlays() {
    const View view({}, Matrix4::Orthographic(0, Screen::Width(), 0, Screen::Height(), -OverlayDepth, OverlayDepth));
    const Drawing::KeptList draws;
    for (FlatDrawing* drawing : FlatDrawing::All()) drawing->Submit(view, draws->items);
    Drawing::Sort(*draws);
    Drawing::UploadMeshes(draws->items);
    Drawing::SetTarget({});
    Drawing::SetView(view);
    for (const uint32_t place : draws->order) Drawing::Draw(draws->items[place]);
}

std::vector<void (*)()>& Preparations() {
    static std::vector<void (*)()> preparations;
    return preparations;
}

} // namespace

bool BeforeDrawing(void (*prepare)()) {
    Preparations().push_back(prepare);
    return true;
}

void DrawFrame() {
    RenderDevice& device = RenderDevice::Current();
    if (!device.Draws()) return;
    for (void (*prepare)() : Preparations()) prepare();
    device.BeginFrame(Screen::Width(), Screen::Height(), qualityLevel >= SmoothEdgesLevel ? SmoothEdgeSamples : 1);
    Lighting::BeginFrame();
    DrawCameras();
    DrawOverlays();
    device.EndFrame();
    lastFrame = Drawing::TakeCounts();
}

Picture Screenshot() {
    DrawFrame();
    Picture picture = RenderDevice::Current().ReadPixels({0, 0, Screen::Width(), Screen::Height()});
    for (Picture::Pixel& pixel : picture.pixels) pixel[3] = 255;
    return picture;
}

FrameCounts LastFrame() {
    return lastFrame;
}

int QualityLevel() {
    return qualityLevel;
}

void SetQualityLevel(int level) {
    qualityLevel = std::clamp(level, 0, HighestQualityLevel);
}

} // namespace Engine::Rendering
