#include "engine/render/device/DriverTime.h"

#include "base/ScopeExit.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/device/GlContext.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

/// Spins until the thread has worked `seconds`.
void Work(double seconds) {
    const double end = ThreadProcessorSeconds() + seconds;
    while (ThreadProcessorSeconds() < end) {
    }
}

/// The raw monotonic clock and the scheduler's may differ in rate by some parts in a million.
constexpr double Rounding = 1e-5;

/// A benchmark's measuring, for as long as it lives.
class Measuring {
public:
    Measuring() {
        RunLoop::SetMeasuring(true);
        Drawing::TakeCounts();
    }
    Measuring(const Measuring&) = delete;
    Measuring& operator=(const Measuring&) = delete;
    ~Measuring() { RunLoop::SetMeasuring(false); }
};

} // namespace

TEST(DriverTime, ASpanInsideAnotherCountsNothingOfItsOwn) {
    const Measuring measuring;
    {
        const DriverTime outer;
        Work(0.002);
        const DriverTime inner;
        Work(0.002);
    }
    Rendering::FrameCounts counts = Drawing::TakeCounts();
    EXPECT_EQ(counts.driverSpans, 1);
    EXPECT_GE(counts.driverSeconds, 0.004 - Rounding);

    {
        const DriverTime after;
    }
    EXPECT_EQ(Drawing::TakeCounts().driverSpans, 1) << "the next span counts again";

    RunLoop::SetMeasuring(false);
    {
        const DriverTime unmeasured;
        Work(0.001);
    }
    counts = Drawing::TakeCounts();
    EXPECT_EQ(counts.driverSpans, 0);
    EXPECT_EQ(counts.driverSeconds, 0);
}

// Setting a program's values is the driver's work: one span for a draw however many it sends, and none for a draw
// that finds the program as it wants it.
TEST(DriverTime, TheValuesThatADrawSendsAreTimedInOneSpan) {
    GlContext::StartOffscreen();
    const ScopeExit stop{[] { GlContext::Stop(); }};
    const Measuring measuring;
    const Ref<Material> material = Material::Create(Shader::Find("Unlit/Color"));
    material->SetColor("_Color", Color::Red);
    Mesh quad(MeshData::Quad());
    DrawItem item{.mesh = &quad, .material = material.Get()};
    const auto spansOfADraw = [&] {
        Drawing::TakeCounts();
        Drawing::Draw(item, 0);
        return Drawing::TakeCounts().driverSpans;
    };
    spansOfADraw();
    const int unchanged = spansOfADraw();
    EXPECT_GE(unchanged, 1) << "the draw itself";

    const struct {
        const char* change;
        std::function<void()> make;
        int spans;
    } draws[] = {
        {"none", [] {}, 0},
        {"a colour", [&] { material->SetColor("_Color", Color::Green); }, 1},
        {"the same colour again", [&] { material->SetColor("_Color", Color::Green); }, 0},
        {"a colour and the pose",
         [&] {
             material->SetColor("_Color", Color::Blue);
             item.pose = Matrix4::Compose({1, 2, 3}, Quaternion::Identity, Vector3::One);
         },
         1},
    };
    for (const auto& [change, make, spans] : draws) {
        make();
        EXPECT_EQ(spansOfADraw() - unchanged, spans) << "changed: " << change;
    }
}
