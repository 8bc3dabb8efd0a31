#include "engine/scene/FrameLoop.h"

#include "base/DateTime.h"
#include "base/Log.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Preferences.h"
#include "engine/math/Random.h"
#include "engine/render/RenderDevice.h"
#include "engine/routines/RoutineRunner.h"
#include "engine/scene/Clocks.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace Engine {
namespace {

/// `Time::PhysicsStepLength` without the float's rounding error, which would add up over a match.
constexpr double PhysicsStepSeconds = 0.02;

using System = std::pair<std::string_view, void (*)()>;
/// In the order of their names, and of their adding where names are equal; in one block, as each frame walks them all.
using Systems = std::vector<System>;

Systems& SystemsOf(Phase phase) {
    static Systems systems[static_cast<int>(Phase::Count)];
    return systems[static_cast<int>(phase)];
}

std::vector<void (*)()>& ResetActions() {
    static std::vector<void (*)()> actions;
    return actions;
}

struct Mailbox {
    std::mutex mutex;
    std::vector<std::function<void()>> actions;
    /// Whether `actions` may hold any: most frames find none, and need not take the lock to learn it.
    std::atomic<bool> any = false;

    void Post(std::function<void()> action) {
        const std::scoped_lock lock(mutex);
        actions.push_back(std::move(action));
        any.store(true, std::memory_order_release);
    }
    std::vector<std::function<void()>> TakeAll() {
        if (!any.load(std::memory_order_acquire)) return {};
        const std::scoped_lock lock(mutex);
        any.store(false, std::memory_order_relaxed);
        return std::exchange(actions, {});
    }
};

Mailbox& mailbox = *new Mailbox;
bool quitting = false;

template <class Action> void RunGuarded(std::string_view name, const Action& action) {
    try {
        action();
    } catch (...) {
        Log::Fault(name);
    }
}

void Run(Phase phase) {
    for (const auto& [name, system] : SystemsOf(phase)) RunGuarded(name, system);
}

void AdvanceClocks(double seconds) {
    ++clocks.frame;
    clocks.unscaledDelta = seconds;
    clocks.unscaled += seconds;
    clocks.scaledDelta = std::min<double>(seconds, Time::MaxDelta) * clocks.scale;
    clocks.scaled += clocks.scaledDelta;
    if (clocks.driven) Clock::Advance(TimeSpan::FromTicks(std::llround(seconds * TimeSpan::TicksPerSecond)));
}

/// Kept out of line so that a profile or an instruction count can be taken of the steps alone.
[[gnu::noinline]] void RunPhysicsSteps() {
    while (Clocks::HasPassed(clocks.physics + PhysicsStepSeconds, clocks.scaled)) {
        clocks.physics += PhysicsStepSeconds;
        clocks.inPhysicsStep = true;
        Lifecycle::Run(Lifecycle::PhysicsStepHook);
        Run(Phase::Physics);
        RoutineRunner::Resume(RoutineRunner::Moment::AfterPhysicsStep);
        // What a step destroyed must not take part in the next one, however many steps the frame has.
        Lifecycle::RunDueDestruction();
        clocks.inPhysicsStep = false;
    }
}

} // namespace

void FrameLoop::Step(double seconds) {
    AdvanceClocks(seconds);
    Lifecycle::RunStarts();
    // A program that never draws has no one at its screen, and so no keys, pointer or touches to read.
    const bool draws = !RenderDevice::NeverDraws();
    if (draws) {
        Run(Phase::Input);
        Run(Phase::Interface);
    }
    Run(Phase::NetworkReceive);
    for (const auto& action : mailbox.TakeAll()) RunGuarded("a posted action", action);
    Run(Phase::Loading);

    RunPhysicsSteps();
    Lifecycle::Run(Lifecycle::FrameHook);
    RoutineRunner::RunDueCalls();
    RoutineRunner::Resume(RoutineRunner::Moment::Frame);
    Run(Phase::Animation);
    Lifecycle::Run(Lifecycle::LateFrameHook);
    Lifecycle::RunDueDestruction();

    // Nor anyone to see its effects, layouts and drawing.
    if (draws) {
        Run(Phase::Effects);
        Run(Phase::Layout);
    }
    Run(Phase::NetworkSend);
    Run(Phase::Sound);
    if (draws) Run(Phase::Draw);
    RoutineRunner::Resume(RoutineRunner::Moment::EndOfFrame);
    Lifecycle::RunDueDestruction();
    Lifecycle::FreeDestroyed();
}

void FrameLoop::SetDrivenClock(bool driven) {
    const double before = clocks.RealNow();
    if (std::exchange(clocks.driven, driven) == driven) return;
    if (clocks.frame > 0) clocks.realOffset += before - clocks.RealNow();
    if (driven)
        Clock::Freeze(Clock::UtcNow());
    else
        Clock::Release();
}

bool FrameLoop::IsClockDriven() {
    return clocks.driven;
}

void FrameLoop::Post(std::function<void()> action) {
    mailbox.Post(std::move(action));
}

bool FrameLoop::AddSystem(Phase phase, const char* name, void (*run)()) {
    Systems& systems = SystemsOf(phase);
    const std::string_view key = name;
    systems.insert(std::ranges::upper_bound(systems, key, {}, &System::first), System{key, run});
    return true;
}

void World::SetPaused(bool paused) {
    Lifecycle::Broadcast("OnPaused", [paused](Component& component) { component.OnPaused(paused); });
}

void World::Quit() {
    if (std::exchange(quitting, true)) return;
    Lifecycle::Broadcast("OnQuitting", &Component::OnQuitting);
    // Destroy hooks may create objects, in any scene.
    for (int round = 0; round < 8; ++round) {
        std::vector<Ref<SceneObject>> roots;
        for (const Ref<Scene> scene : Scenes::All()) std::ranges::copy(scene->Roots(), std::back_inserter(roots));
        if (roots.empty()) break;
        Lifecycle::Destroy(roots);
    }
    Preferences::Save();
}

bool World::IsQuitting() {
    return quitting;
}

void World::Reset() {
    quitting = false;
    Quit();
    AssetStore::Reset();
    Lifecycle::FreeDestroyed();
    for (const auto action : ResetActions()) action();
    mailbox.TakeAll();
    Lifecycle::RunDueDestruction();
    Lifecycle::FreeDestroyed();

    quitting = false;
    clocks = {};
    Clock::Release();
    FrameLoop::SetDrivenClock(true);
    Random::Seed(1);
}

bool World::AtReset(void (*action)()) {
    ResetActions().push_back(action);
    return true;
}

} // namespace Engine
