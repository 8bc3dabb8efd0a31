/*
 * Draws a loaded scene with 128 extra renderers in an offscreen context and reports the median
 * time with the counts of the last frame.
 */
#include "bench/Benchmark.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Rendering.h"
#include "engine/render/device/GlContext.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scenes.h"

namespace {

using namespace Engine;

constexpr int Columns = 16;
constexpr int Rows = 8;
constexpr double FrameSeconds = 1.0 / 60;

/// The gallery with a crowd that cannot be merged, at 1280 x 720 on the lowest level: some 150 draws.
Figures Render(double seconds) {
    GlContext::StartOffscreen();
    Scenes::LoadNow("RenderGallery");
    const Ref<SceneObject> mover = Scenes::FindObject("Mover");
    for (int index = 0; index < Columns * Rows; ++index) {
        // Sixteen to a row, with x from -8 to 7 and z from 2 to 16: index 35 is column 3 of row 2,
        // so it stands at (-5, 0, 6).
        const Vector3 place(index % Columns - Columns / 2, 0, 2 + 2 * (index / Columns));
        const Ref<SceneObject> copy = SceneObject::Create();
        copy->SetPosition(place);
        copy->AddComponent<MeshRenderer>()->SetMesh(mover->GetComponent<MeshRenderer>()->GetMesh());
    }

    const auto draw = [] {
        Rendering::DrawFrame();
        // Drawing commands may still be queued; waiting for them here puts their execution into
        // the measured time.
        RenderDevice::Current().Finish();
    };
    const double milliseconds = MedianMilliseconds(seconds, draw, [] { FrameLoop::Step(FrameSeconds); });
    const Rendering::FrameCounts counts = Rendering::LastFrame();
    GlContext::Stop();
    return {{"frame_ms", milliseconds},
            {"fps", 1000 / milliseconds},
            {"draws", counts.drawCalls},
            {"triangles", counts.triangles}};
}

BENCHMARK("render", Render);

} // namespace
