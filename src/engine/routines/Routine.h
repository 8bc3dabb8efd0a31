#pragma once
#include "base/Error.h"

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// A routine is a coroutine that a component starts (`Component::StartRoutine`) and the frame loop resumes. It awaits:
//
//     NextFrame{}   Seconds{2}   RealSeconds{2}   PhysicsStep{}   EndOfFrame{}   Until{[&] { return done; }}
//     Other(1, 2)   another routine, run in place; gives its `co_return` value, and its exception passes on
//     handle        a started routine, until that ends or is stopped
//     task          a shared_ptr to anything with `IsFinished()` or `IsDone()`, asked once a frame
//
// What has already finished does not suspend. Stopping a routine unwinds it: clean-up belongs in a `ScopeExit`.

struct NextFrame {};
/// Scaled by `Time::Scale`. Waits until the next frame at least.
struct Seconds {
    float amount;
};
struct RealSeconds {
    float amount;
};
/// Resumes after the next physics step.
struct PhysicsStep {};
/// Resumes after the frame is drawn, with or without a renderer.
struct EndOfFrame {};
struct Until {
    std::function<bool()> condition;
};

namespace Engine {

struct RunningRoutine;

/// What a suspended routine waits for.
struct Wait {
    enum class Kind { Frame, Seconds, RealSeconds, PhysicsStep, EndOfFrame, Condition };

    Kind kind = Kind::Frame;
    float seconds = 0;
    std::function<bool()> condition;

    bool await_ready() const { return condition && condition(); }
    void await_suspend(std::coroutine_handle<> waiter);
    void await_resume() const {}
};

} // namespace Engine

/// Names a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<Engine::RunningRoutine> routine) : _routine(std::move(routine)) {}

    bool IsRunning() const;
    /// Unwinds the routine now; from inside itself, at its next wait. Harmless once it has ended.
    void Stop() const;

private:
    std::weak_ptr<Engine::RunningRoutine> _routine;
};

template <class Result> class RoutineOf;

namespace Engine {

struct RoutinePromise {
    struct ResumeCaller {
        std::coroutine_handle<> caller;

        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<>) const noexcept { return caller; }
        void await_resume() const noexcept {}
    };

    std::coroutine_handle<> caller = std::noop_coroutine();
    std::exception_ptr failure;

    std::suspend_always initial_suspend() const noexcept { return {}; }
    ResumeCaller final_suspend() const noexcept { return {caller}; }
    void unhandled_exception() { failure = std::current_exception(); }

    Wait await_transform(NextFrame) const { return {Wait::Kind::Frame}; }
    Wait await_transform(Seconds wait) const { return {Wait::Kind::Seconds, wait.amount}; }
    Wait await_transform(RealSeconds wait) const { return {Wait::Kind::RealSeconds, wait.amount}; }
    Wait await_transform(PhysicsStep) const { return {Wait::Kind::PhysicsStep}; }
    Wait await_transform(EndOfFrame) const { return {Wait::Kind::EndOfFrame}; }
    Wait await_transform(Until wait) const { return {Wait::Kind::Condition, 0, std::move(wait.condition)}; }
    Wait await_transform(const RoutineHandle& handle) const;
    template <class Result> RoutineOf<Result> await_transform(RoutineOf<Result>&& nested) const {
        return std::move(nested);
    }
    /// A null task waits one frame.
    template <class Task> Wait await_transform(std::shared_ptr<Task> task) const {
        if (!task) return {Wait::Kind::Frame};
        return {Wait::Kind::Condition, 0, [task = std::move(task)] {
                    if constexpr (requires { task->IsFinished(); })
                        return task->IsFinished();
                    else
                        return task->IsDone();
                }};
    }
};

template <class Result> struct RoutinePromiseOf : RoutinePromise {
    std::optional<Result> result;
    void return_value(Result value) { result.emplace(std::move(value)); }
};

template <> struct RoutinePromiseOf<void> : RoutinePromise {
    void return_void() const {}
};

} // namespace Engine

/// A routine that ends with `co_return value`. It does nothing until it is awaited or started.
template <class Result> class [[nodiscard]] RoutineOf {
public:
    struct promise_type : Engine::RoutinePromiseOf<Result> {
        RoutineOf get_return_object() { return RoutineOf(Coroutine::from_promise(*this)); }
    };
    using Coroutine = std::coroutine_handle<promise_type>;

    RoutineOf() = default;
    RoutineOf(RoutineOf&& other) noexcept : _coroutine(std::exchange(other._coroutine, nullptr)) {}
    RoutineOf& operator=(RoutineOf other) noexcept {
        std::swap(_coroutine, other._coroutine);
        return *this;
    }
    ~RoutineOf() {
        if (_coroutine) _coroutine.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(_coroutine); }
    Coroutine GetCoroutine() const { return _coroutine; }

    bool await_ready() const { return !_coroutine; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) {
        _coroutine.promise().caller = caller;
        return _coroutine;
    }
    Result await_resume() {
        if (!_coroutine) ThrowEmptyReference();
        if (_coroutine.promise().failure) std::rethrow_exception(_coroutine.promise().failure);
        if constexpr (!std::is_void_v<Result>) return std::move(*_coroutine.promise().result);
    }

private:
    explicit RoutineOf(Coroutine coroutine) : _coroutine(coroutine) {}

    Coroutine _coroutine;
};

using Routine = RoutineOf<void>;
