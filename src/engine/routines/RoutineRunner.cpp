/*
 * Runs started routines and delayed calls from two global lists that the frame loop walks. `Start`
 * lists a routine and steps it to its first wait; there `Wait::await_suspend` records in `current`
 * what it waits for, and `Resume` steps it again once `IsDue` agrees. Stopping only marks a
 * routine as ended and unwinds it when it is not executing. Entries leave the lists at the end of
 * a walk, so indexes hold while callbacks add or stop things.
 */
#include "engine/routines/RoutineRunner.h"

#include "base/Log.h"
#include "base/TypeInfo.h"
#include "engine/scene/Clocks.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Lifecycle.h"

#include <algorithm>

namespace Engine {

// Owned by `routines`; handles refer to it weakly, and the owner keeps a plain pointer that `Stop`
// removes.
struct RunningRoutine {
    Component* owner;
    Routine outermost;
    /// The innermost of the nested routines, where it goes on.
    std::coroutine_handle<> waiter;
    Wait wait;
    double due = 0;
    int suspendedInFrame = 0;
    // True while the coroutine executes, when its frame must not be destroyed.
    bool stepping = false;
    bool ended = false;
};

namespace {

struct DelayedCall {
    Ref<Component> owner;
    void (Component::*method)();
    double due;
    float interval;
};

auto& routines = *new std::vector<std::shared_ptr<RunningRoutine>>;
auto& calls = *new std::vector<DelayedCall>;
// The routine being stepped, through which a wait in a nested routine finds the entry to suspend.
RunningRoutine* current = nullptr;

ENGINE_ON_RESET([] {
    routines.clear();
    calls.clear();
})

bool IsDue(const RunningRoutine& routine, RoutineRunner::Moment moment) {
    using enum RoutineRunner::Moment;
    // A wait begun in this frame is not over in this frame, so even `Seconds{0}` takes one.
    const bool laterFrame = moment == Frame && routine.suspendedInFrame != clocks.frame;
    switch (routine.wait.kind) {
    case Wait::Kind::Frame: return laterFrame;
    case Wait::Kind::Seconds: return laterFrame && Clocks::HasPassed(routine.due, clocks.Now());
    case Wait::Kind::RealSeconds: return laterFrame && Clocks::HasPassed(routine.due, clocks.RealNow());
    case Wait::Kind::PhysicsStep: return moment == AfterPhysicsStep;
    case Wait::Kind::EndOfFrame: return moment == EndOfFrame;
    case Wait::Kind::Condition: return moment == Frame && routine.wait.condition();
    }
    return false;
}

/// Destroying the coroutine runs its scope guards, which may do anything to the routine's owner.
void Unwind(RunningRoutine& routine) {
    // Both are moved out first, so a scope guard that reaches this entry finds it empty. The
    // coroutine, declared last, is destroyed before the wait and whatever its condition keeps
    // alive.
    const Wait wait = std::exchange(routine.wait, {});
    const Routine outermost = std::move(routine.outermost);
}

} // namespace

void Wait::await_suspend(std::coroutine_handle<> waiter) {
    current->waiter = waiter;
    current->suspendedInFrame = clocks.frame;
    // At time 10, `Seconds{2}` is due at 12; a negative amount counts as 0.
    current->due = (kind == Kind::RealSeconds ? clocks.RealNow() : clocks.Now()) + (seconds > 0 ? seconds : 0);
    current->wait = std::move(*this);
}

Wait RoutinePromise::await_transform(const RoutineHandle& handle) const {
    return {Wait::Kind::Condition, 0, [handle] { return !handle.IsRunning(); }};
}

RoutineHandle RoutineRunner::Start(Component& owner, Routine routine) {
    if (!routine || owner._dying) return {};
    if (!owner.GetObject().ActiveInHierarchy()) {
        Log::Warning("{} cannot start a routine: '{}' is inactive", owner.Type().name, owner.GetObject().Path());
        return {};
    }
    const std::coroutine_handle<> first = routine.GetCoroutine();
    const auto running = std::make_shared<RunningRoutine>(RunningRoutine{&owner, std::move(routine), first});
    routines.push_back(running);
    owner._routines.push_back(running.get());
    Step(*running);
    return RoutineHandle(running);
}

void RoutineRunner::Step(RunningRoutine& routine) {
    // Held through the step: the awaited task may be all that keeps alive what the routine reads next.
    const Wait finished = std::exchange(routine.wait, {});
    // Steps can nest, since a routine may start another; the outer one is put back afterwards.
    RunningRoutine* const outer = std::exchange(current, &routine);
    routine.stepping = true;
    routine.waiter.resume();
    routine.stepping = false;
    current = outer;

    if (const Routine::Coroutine coroutine = routine.outermost.GetCoroutine(); coroutine.done()) {
        try {
            // Rethrows the exception that the promise stored, if there was one.
            routine.outermost.await_resume();
        } catch (...) {
            Lifecycle::ReportFault(*routine.owner, "a routine");
        }
        Stop(routine);
    }
    // Carries out a stop that came from inside the step, now that the coroutine is suspended.
    if (routine.ended) Unwind(routine);
}

void RoutineRunner::Stop(RunningRoutine& routine) {
    // Further stops do nothing, including those made by scope guards during the unwinding.
    if (std::exchange(routine.ended, true)) return;
    std::erase(routine.owner->_routines, &routine);
    if (!routine.stepping) Unwind(routine);
}

void RoutineRunner::Resume(Moment moment) {
    // The count is taken once, so routines started during the walk wait for the next one.
    for (size_t i = 0, count = routines.size(); i < count; ++i) {
        Lifecycle::RunStarts();
        RunningRoutine& routine = *routines[i];
        try {
            // Asked twice because the condition itself may stop the routine.
            if (!routine.ended && IsDue(routine, moment) && !routine.ended) Step(routine);
        } catch (...) {
            Lifecycle::ReportFault(*routine.owner, "a routine's condition");
            Stop(routine);
        }
    }
    std::erase_if(routines, [](const auto& routine) { return routine->ended; });
}

void RoutineRunner::RunDueCalls() {
    for (size_t i = 0, count = calls.size(); i < count; ++i) {
        Component* owner = calls[i].owner.Get();
        if (!owner || !Clocks::HasPassed(calls[i].due, clocks.Now())) continue;
        const auto method = calls[i].method;
        // Settled before the call, which may cancel, schedule or move the list. With due 1 and
        // interval 0.5, a call at 1.2 is next due at 1.5; one at 3 is next due at 3, so missed
        // calls are not made up one by one.
        if (calls[i].interval > 0)
            calls[i].due = std::max(calls[i].due + calls[i].interval, clocks.Now());
        else
            calls[i].owner = nullptr;
        try {
            (owner->*method)();
        } catch (...) {
            Lifecycle::ReportFault(*owner, "a delayed call");
        }
    }
    std::erase_if(calls, [](const DelayedCall& call) { return !call.owner; });
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return RoutineRunner::Start(*this, std::move(routine));
}

// Walks a copy, because `Stop` erases from `_routines`.
void Component::StopAllRoutines() {
    // Routines that the clean-up of these starts are new, and stay.
    for (RunningRoutine* routine : std::vector(_routines)) RoutineRunner::Stop(*routine);
}

void Component::Schedule(float delay, float interval, Method method) {
    calls.push_back({this, method, clocks.Now() + delay, interval});
}

// Clears the owner instead of erasing, as `RunDueCalls` may be walking the list. A null method
// matches all of this component's calls.
void Component::Unschedule(Method method) {
    for (DelayedCall& call : calls)
        if (call.owner == this && (!method || call.method == method)) call.owner = nullptr;
}

bool Component::IsScheduled(Method method) const {
    return std::ranges::any_of(calls,
                               [&](const DelayedCall& call) { return call.owner == this && call.method == method; });
}

} // namespace Engine

bool RoutineHandle::IsRunning() const {
    const auto routine = _routine.lock();
    return routine && !routine->ended;
}

void RoutineHandle::Stop() const {
    if (const auto routine = _routine.lock()) Engine::RoutineRunner::Stop(*routine);
}
