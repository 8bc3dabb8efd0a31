#include "bench/Benchmark.h"
#include "devtools/ArenaTour.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Rendering.h"
#include "engine/render/device/GlContext.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scenes.h"

namespace {

using namespace Engine;

constexpr double FrameSeconds = 1.0 / 60;
constexpr std::array Arenas{"Harbour", "Refinery", "Relay"};

/// The slowest of the empty arenas, seen along its whole length from a spawn point, at 1280 x 720 on the lowest level.
Figures Arena(double seconds) {
    GlContext::StartOffscreen();
    ArenaTour::OpenPackedBundles();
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
    GlContext::Stop();
    return {{"frame_ms", slowest}, {"fps", 1000 / slowest}, {"draws", most.drawCalls}, {"triangles", most.triangles}};
}

BENCHMARK("arena", Arena);

} // namespace
