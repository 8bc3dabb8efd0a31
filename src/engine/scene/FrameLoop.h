#pragma once
#include "base/Described.h"
#include "base/Event.h"

#include <functional>

namespace Engine {

/// The places in a frame where the engine's services run, in order.
enum class Phase {
    Input,
    /// Pointer and key events of the interface.
    Interface,
    NetworkReceive,
    /// Finished loads, downloads and work from other threads.
    Loading,
    /// Once for each physics step, after `OnPhysicsStep`.
    Physics,
    /// After `OnFrame` and the routines, before `OnLateFrame`.
    Animation,
    /// Particles and trails; after `OnLateFrame` and the deferred destruction.
    Effects,
    Layout,
    NetworkSend,
    Sound,
    Draw,
    Count,
};

namespace FrameLoop {

/// Runs one frame that lasts `seconds` of real time.
void Step(double seconds);

/// With a driven clock, real time (`Time::RealNow`) moves only by `Step`, and the wall clock (`Clock`) moves with it.
void SetDrivenClock(bool driven);
bool IsClockDriven();

/// Runs `action` on the main thread in the `Loading` phase of a coming frame. Safe on any thread.
void Post(std::function<void()> action);

/// Use `ENGINE_SYSTEM`. Systems of one phase run in the order of their names.
bool AddSystem(Phase phase, const char* name, void (*run)());

} // namespace FrameLoop

/// The life of everything that is loaded.
namespace World {

/// Calls `OnPaused` on every active component.
void SetPaused(bool paused);
/// Calls `OnQuitting` on every active component, then destroys every object.
void Quit();
bool IsQuitting();

/// Returns the engine to its first state for the next test: quits, unloads assets, zeroes and drives the clocks, fixes
/// the random seed, empties the preferences and runs every `ENGINE_ON_RESET` action.
void Reset();
bool AtReset(void (*action)());

} // namespace World
} // namespace Engine

/// At namespace scope in a `.cpp`: runs a function in that phase of every frame.
#define ENGINE_SYSTEM(phase, function)                                                                                 \
    static const bool JOIN_TOKENS(system, __COUNTER__) =                                                               \
        ::Engine::FrameLoop::AddSystem(::Engine::Phase::phase, #function, function);

/// At namespace scope in a `.cpp`: a function or lambda that clears static state which is not a `Ref`.
#define ENGINE_ON_RESET(...) static const bool JOIN_TOKENS(reset, __COUNTER__) = ::Engine::World::AtReset(__VA_ARGS__);
