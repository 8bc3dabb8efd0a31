#include "bench/Benchmark.h"
#include "bench/Digest.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RenderDevice.h"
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

/// An offline conquest match in the first arena, the player at the controls playing by itself against seven bots,
/// stepped one physics step a frame on the driven clock for that many game seconds from a fixed seed. Its line before
/// the figures gives digests, every frame, of every rigid body and of the players, which a change that keeps what the
/// physics steps do leaves as they were.
Figures ClientSteps(double seconds) {
    const TestScope scope;
    Log::SetConsoleLevel(Log::Level::Error);
    RenderDevice::Install(std::make_unique<PosingDevice>());
    StartAutoPlayedMatch();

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

} // namespace

BENCHMARK("client-steps", ClientSteps);
