#include "engine/render/device/DriverTime.h"

#include "base/ScopeExit.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/device/GlContext.h"
#include "support/EngineTest.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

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

// However the thread is switched (inside a span, between spans) and however spans lie inside each other, their
// time is counted once: the sum of the spans matches the exact clock read around each, on the system's library's
// clock as on the processor's counter, whose rate the first exact readings give after some 0.2 s.
TEST(DriverTime, TheSpansAddUpToTheTimeInsideThemWhateverSwitchesTheThread) {
    const Measuring measuring;
    constexpr double Game = 0.0002, Driver = 0.0003, Inner = 0.0001;
    double reference = 0;
    int spans = 0;
    for (const auto start = std::chrono::steady_clock::now();
         std::chrono::steady_clock::now() - start < std::chrono::milliseconds(600); ++spans) {
        Work(Game);
        const double before = ThreadProcessorSeconds();
        {
            const DriverTime outer;
            Work(Driver);
            if (spans % 3 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const DriverTime inner;
            Work(Inner);
        }
        reference += ThreadProcessorSeconds() - before;
        if (spans % 3 == 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const Rendering::FrameCounts counts = Drawing::TakeCounts();
    EXPECT_EQ(counts.driverSpans, spans);
    // The reference also holds the reads of the exact clock and the spans' own; the cheap clock holds time that the
    // host took from the thread without a switch.
    EXPECT_GE(counts.driverSeconds, spans * (Driver + Inner) - Rounding);
    EXPECT_NEAR(counts.driverSeconds, reference, 0.03 * reference);
}

// Changing the program, binding textures and setting a program's values are the driver's work: one span for a draw
// however much of it the draw needs, and none for a draw that finds the device and the program as it wants them.
// The device holds each draw until something else reaches the driver, and then times each in one span of its own,
// however much of the program, textures and values it changes.
TEST(DriverTime, EachDrawIsTimedInOneSpanWhateverItSends) {
    GlContext::StartOffscreen();
    const ScopeExit stop{[] { GlContext::Stop(); }};
    const Measuring measuring;
    const Ref<Material> material = Material::Create(Shader::Find("Unlit/Color"));
    material->SetColor("_Color", Color::Red);
    PixelTexture yellow(Picture(1, 1, {255, 255, 0, 255})), cyan(Picture(1, 1, {0, 255, 255, 255}));
    const Ref<Material> alpha = Material::Create(Shader::Find("Effects/Alpha")),
                        copy = Material::Create(Shader::Find("Hidden/Copy"));
    alpha->SetTexture("_MainTex", &yellow);
    copy->SetTexture("_MainTex", &cyan);
    Mesh quad(MeshData::Quad());
    DrawItem item{.mesh = &quad, .material = material.Get()};
    const auto spansOfADraw = [&] {
        // Sends what it holds, in no span of its own.
        RenderDevice::Current().SetDepthRange(0, 1);
        Drawing::TakeCounts();
        Drawing::Draw(item, 0);
        const int held = Drawing::TakeCounts().driverSpans;
        RenderDevice::Current().SetDepthRange(0, 1);
        return std::pair{held, Drawing::TakeCounts().driverSpans};
    };
    // Made on the device, and their values sent, as each is first drawn.
    for (const Ref<Material>& first : {alpha, copy, material}) {
        item.material = first.Get();
        spansOfADraw();
    }

    const struct {
        const char* change;
        std::function<void()> make;
    } draws[] = {
        {"none", [] {}},
        {"a colour", [&] { material->SetColor("_Color", Color::Green); }},
        {"the same colour again", [&] { material->SetColor("_Color", Color::Green); }},
        {"a colour and the pose",
         [&] {
             material->SetColor("_Color", Color::Blue);
             item.pose = Matrix4::Compose({1, 2, 3}, Quaternion::Identity, Vector3::One);
         }},
        {"another program, with a texture", [&] { item.material = alpha.Get(); }},
        {"a third program, with another texture", [&] { item.material = copy.Get(); }},
        {"the second program again, whose values it holds", [&] { item.material = alpha.Get(); }},
    };
    for (const auto& [change, make] : draws) {
        make();
        EXPECT_EQ(spansOfADraw(), (std::pair{0, 1})) << "changed: " << change;
    }
}
