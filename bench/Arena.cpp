#include "app/StartUp.h"
#include "bench/Benchmark.h"
#include "devtools/ArenaTour.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Rendering.h"
#include "engine/render/device/GlContext.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scenes.h"
#include "presentation/quality/QualityDataConfig.h"

namespace {

using namespace Engine;

constexpr double FrameSeconds = 1.0 / 60;
constexpr std::array Arenas{"Harbour", "Refinery", "Relay"};

/// The slowest of the empty arenas, seen along its whole length from a spawn point, at 1280 x 720, in milliseconds a
/// frame; with its draws and triangles.
std::tuple<double, Rendering::FrameCounts> Slowest(double seconds) {
    double slowest = 0;
    Rendering::FrameCounts most;
    for (const char* arena : Arenas) {
        Scenes::LoadNow(arena);
        const Ref<SceneObject> camera = Scenes::FindWithTag("OverviewCamera");
        camera->SetPosition(Scenes::FindObject("SpawnA1")->Position() + Vector3{0, 1.7f, 0});
        camera->SetForward(Vector3::Right);

        const auto draw = [] {
            Rendering::DrawFrame();
            RenderDevice::Current().Finish();
        };
        slowest =
            std::max(slowest, MedianMilliseconds(seconds / Arenas.size(), draw, [] { FrameLoop::Step(FrameSeconds); }));
        most.drawCalls = std::max(most.drawCalls, Rendering::LastFrame().drawCalls);
        most.triangles = std::max(most.triangles, Rendering::LastFrame().triangles);
    }
    return {slowest, most};
}

/// On the lowest tier, which a software renderer gets, and the time of a frame on the highest.
Figures Arena(double seconds) {
    using Ombrial::GFX::QualityDataConfig;
    GlContext::StartOffscreen();
    ArenaTour::OpenPackedBundles();
    StartUp::QualitySystems();
    QualityDataConfig::LoadQualitySettings(QualityDataConfig::GetBuiltInQualitySettingsJson());
    QualityDataConfig::ChangeQualityUnsafe(0);
    const auto [lowest, most] = Slowest(seconds / 2);
    QualityDataConfig::ChangeQualityUnsafe(QualityDataConfig::GetMaxQualityTier());
    const auto [highest, _] = Slowest(seconds / 2);
    GlContext::Stop();
    return {{"frame_ms", lowest},
            {"fps", 1000 / lowest},
            {"draws", most.drawCalls},
            {"triangles", most.triangles},
            {"highest_frame_ms", highest}};
}

BENCHMARK("arena", Arena);

} // namespace
