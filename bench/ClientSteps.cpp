#include "bench/Benchmark.h"
#include "bench/Digest.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/FlatDrawing.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scenes.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"
#include "support/EngineTest.h"
#include "support/TestScope.h"

#include <chrono>
#include <fmt/core.h>

namespace {

using namespace Engine;

/// Draws nothing, but says it draws, so that every model is posed and the bodies of the dead fall as on a screen.
struct PosingDevice final : RenderDevice {
    bool Draws() const override { return true; }
};

/// Every rigid body: where it is, how it moves and whether it sleeps. Most are the bones of the heroes' ragdolls.
void AddBodies(Digest& digest) {
    for (const Ref<RigidBody> body : Scenes::FindComponents<RigidBody>(Inactive::Include)) {
        digest.AddValue(body->GetObject().Position());
        digest.AddValue(body->GetObject().Rotation());
        digest.AddValue(body->Velocity());
        digest.AddValue(body->Spin());
        digest.AddValue(body->IsAsleep());
    }
}

/// The frames of a running match, by themselves, so that an instruction count can be taken of them alone
/// (`valgrind --tool=callgrind --toggle-collect='*RunPhysicsSteps*'` for its physics steps).
[[gnu::noinline]] void StepClientMatch(int frames, Digest& bodies, Digest& players) {
    for (int frame = 0; frame < frames; ++frame) {
        FrameLoop::Step(TestFrameSeconds);
        AddBodies(bodies);
        AddPlayers(players);
    }
}

/// The seeded match on a device that draws nothing but says it draws, so that models are posed and the bodies of the
/// dead fall. The benchmarks below step it one physics step a frame on the driven clock.
void StartPosedMatch(bool autoPlay = true) {
    Log::SetConsoleLevel(Log::Level::Error);
    RenderDevice::Install(std::make_unique<PosingDevice>());
    StartSeededMatch(autoPlay);
}

/// That match for that many game seconds. Its line before the figures gives digests, every frame, of every rigid body
/// and of the players, which a change that keeps what the physics steps do leaves as they were.
Figures ClientSteps(double seconds) {
    const TestScope scope;
    StartPosedMatch();
    const int frames = static_cast<int>(seconds / TestFrameSeconds);
    Digest bodies, players;
    const auto start = std::chrono::steady_clock::now();
    StepClientMatch(frames, bodies, players);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fmt::print("bodies={:016x} players={:016x}\n", bodies.Value(), players.Value());
    RenderDevice::Install(nullptr);
    return {{"frames", frames},
            {"frame_us", elapsed / frames * 1e6},
            {"rigid_bodies", static_cast<double>(Scenes::FindComponents<RigidBody>(Inactive::Include).size())}};
}

template <class T> std::span<const uint8_t> AsBytes(std::span<const T> values) {
    return {reinterpret_cast<const uint8_t*>(values.data()), values.size_bytes()};
}

/// Every batch of every canvas as the painting left it: its vertices and indices, whether it shows, and its order.
void AddCanvasBatches(Digest& digest) {
    for (FlatDrawing* drawing : FlatDrawing::All()) {
        digest.AddValue(drawing->visible);
        digest.AddValue(drawing->order);
        digest.AddValue(drawing->BatchCount());
        for (int index = 0; index < drawing->BatchCount(); ++index) {
            const MeshData& data = drawing->BatchAt(index).mesh.Data();
            digest.Add(AsBytes(std::span(data.vertices)));
            digest.Add(AsBytes(std::span(data.indices)));
        }
    }
}

/// The frames whose interface is painted, by themselves
/// (`valgrind --tool=callgrind --toggle-collect='Engine::Canvas::PaintAll()'` for the painting alone).
[[gnu::noinline]] void StepPaintedFrames(int frames, Digest& batches, Digest& players) {
    for (int frame = 0; frame < frames; ++frame) {
        FrameLoop::Step(TestFrameSeconds);
        Rendering::DrawFrame();
        AddCanvasBatches(batches);
        AddPlayers(players);
    }
}

/// That match at 1920 by 1080, each frame drawn on a device that draws nothing: four seconds to settle, in which
/// the loading screen goes, then that many game seconds measured. Its line before the figures gives digests, every
/// measured frame, of what every canvas was painted into and of the players, which a change to painting that shows the
/// same leaves as they were.
Figures ClientPaint(double seconds, bool playing) {
    const TestScope scope;
    Screen::SetSize(1920, 1080);
    const FrozenWallClock frozen;
    StartPosedMatch(playing);
    constexpr int SettlingFrames = 200;
    Digest unused, batches, players;
    StepPaintedFrames(SettlingFrames, unused, unused);
    const int frames = static_cast<int>(seconds / TestFrameSeconds);
    const auto start = std::chrono::steady_clock::now();
    StepPaintedFrames(frames, batches, players);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fmt::print("batches={:016x} players={:016x}\n", batches.Value(), players.Value());
    RenderDevice::Install(nullptr);
    return {{"frames", frames}, {"frame_us", elapsed / frames * 1e6}};
}

} // namespace

BENCHMARK("client-steps", ClientSteps);
BENCHMARK("client-paint", [](double seconds) { return ClientPaint(seconds, true); });
/// The same with the player standing where it spawned, while the bots play: less of the interface changes.
BENCHMARK("client-paint-still", [](double seconds) { return ClientPaint(seconds, false); });
