#include "bench/Benchmark.h"
#include "bench/Digest.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/render/device/GlContext.h"
#include "engine/scene/FrameLoop.h"
#include "support/EngineTest.h"
#include "support/TestScope.h"

#include <chrono>
#include <cstdlib>
#include <fmt/core.h>

namespace {

using namespace Engine;

constexpr int UnmeasuredFrames = 60;
constexpr int PictureEvery = 40;

/// The frames that are measured, by themselves, so that an instruction counter can be told to count only inside them
/// (`valgrind --tool=callgrind --toggle-collect='*DrawMatchFrames*'`, or `'*DrawOverlays*'` for the interface's draws).
[[gnu::noinline]] uint64_t DrawMatchFrames(int frames, double& milliseconds) {
    Digest digest;
    for (int frame = 1; frame <= frames; ++frame) {
        FrameLoop::Step(TestFrameSeconds);
        const auto start = std::chrono::steady_clock::now();
        Rendering::DrawFrame();
        milliseconds += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (frame % PictureEvery != 0) continue;
        const Picture picture = RenderDevice::Current().ReadPixels({0, 0, Screen::Width(), Screen::Height()});
        digest.Add({picture.pixels.front().data(), picture.pixels.size() * sizeof(Picture::Pixel)});
        if (const char* folder = std::getenv("MATCH_FRAMES_SHOTS"))
            picture.SavePng(fmt::format("{}/{:03}.png", folder, frame));
    }
    return digest.Value();
}

/// An offline conquest match in the first arena at 1920 x 1080, the player at the controls playing by itself against
/// seven bots from a fixed seed on the driven clock, each frame drawn with its interface: a frame's drawing time, and
/// a digest of every fortieth picture, to compare builds that should draw the same.
Figures MatchFrames(double seconds) {
    const TestScope scope;
    const FrozenWallClock frozen;
    Log::SetConsoleLevel(Log::Level::Error);
    GlContext::StartOffscreen();
    Screen::SetSize(1920, 1080);
    StartSeededMatch();
    for (int frame = 0; frame < UnmeasuredFrames; ++frame) {
        FrameLoop::Step(TestFrameSeconds);
        Rendering::DrawFrame();
    }
    const int frames = static_cast<int>(seconds / TestFrameSeconds);
    double milliseconds = 0;
    const uint64_t digest = DrawMatchFrames(frames, milliseconds);
    const Rendering::FrameCounts last = Rendering::LastFrame();
    GlContext::Stop();
    fmt::print("pictures={:016x}\n", digest);
    return {{"frames", frames}, {"draw_ms", milliseconds / frames}, {"draw_calls", last.drawCalls}};
}

} // namespace

BENCHMARK("match-frames", MatchFrames);
