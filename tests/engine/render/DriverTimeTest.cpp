#include "engine/render/device/DriverTime.h"

#include "base/ScopeExit.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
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

constexpr double SendSeconds = 0.001;
/// The raw monotonic clock and the scheduler's may differ in rate by some parts in a million.
constexpr double Rounding = 1e-5;

/// A device that compiles every program to the values named, and takes `SendSeconds` of work to set each value.
class SlowValuesDevice final : public RenderDevice {
public:
    bool Draws() const override { return true; }
    DeviceProgram CreateProgram(const std::string&, const std::string&) override {
        return {.id = 1,
                .uniforms = {{"uModel", UniformType::Matrix, 1, 0},
                             {"uViewProjection", UniformType::Matrix, 1, 1},
                             {"_Color", UniformType::Vector4, 1, 2}}};
    }
    void SetUniform(const DeviceUniform& uniform, std::span<const float>) override {
        sent.push_back(uniform.name);
        Work(SendSeconds);
    }

    std::vector<std::string> sent;
};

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

// Setting a program's values is the driver's work, timed in one span for a draw however many it sends, and a draw
// that sends none opens no span for them.
TEST(DriverTime, TheValuesThatADrawSendsAreTimedAsTheDriversInOneSpan) {
    auto owned = std::make_unique<SlowValuesDevice>();
    SlowValuesDevice& device = *owned;
    RenderDevice::Install(std::move(owned));
    const ScopeExit restore{[] { RenderDevice::Install(nullptr); }};
    const Measuring measuring;

    const Ref<Material> material = Material::Create(Shader::Find("Unlit/Color"));
    material->SetColor("_Color", Color::Red);
    Mesh quad(MeshData::Quad());
    const DrawItem item{.mesh = &quad, .material = material.Get()};

    const struct {
        const char* draw;
        std::function<void()> change;
        size_t sent;
    } draws[] = {
        {"the first", [] {}, 3},
        {"one unchanged", [] {}, 0},
        {"one with a new colour", [&] { material->SetColor("_Color", Color::Green); }, 1},
        {"one with the same colour set again", [&] { material->SetColor("_Color", Color::Green); }, 0},
    };
    for (const auto& [draw, change, sent] : draws) {
        change();
        device.sent.clear();
        Drawing::Draw(item, 0);
        const Rendering::FrameCounts counts = Drawing::TakeCounts();
        EXPECT_EQ(device.sent.size(), sent) << draw;
        EXPECT_EQ(counts.driverSpans, sent > 0 ? 1 : 0) << draw;
        EXPECT_GE(counts.driverSeconds, static_cast<double>(sent) * SendSeconds - Rounding) << draw;
    }
}
