#pragma once
#include "core/tasks/RoutineTask.h"

namespace Vexlo {

/// A started routine that gives a value, for callers that want an event and no report of an unread failure.
/// Another routine waits for it with `co_await started->InternalRoutine()`.
template <class T> class StartedRoutine final : public Tracked {
public:
    StartedRoutine(Engine::Component& owner, RoutineOf<T> routine)
        : _task(Framework::StartTask(owner, std::move(routine))) {
        _task->OnFinished(this, [this] { Finished.Raise(); });
        _task->OnFinished([](Framework::Task& task) { task.Exception(); });
    }

    /// Raises the routine's own failure, or an invalid operation while it still runs.
    const T& Value() const {
        if (_task->IsFaulted()) std::rethrow_exception(_task->Exception());
        return _task->Result();
    }
    bool HasValue() const { return _task->IsFinished() && !_task->IsFaulted(); }
    bool IsCancelled() const { return _task->IsCancelled(); }
    void Cancel() { _task->Cancel(); }
    Framework::TaskPtr InternalRoutine() const { return _task; }

    /// Raised once, however the routine ends.
    Event<> Finished;

private:
    Framework::TaskPtrOf<T> _task;
};

namespace RoutineExtensions {

template <class T> auto StartRoutine(Engine::Component& owner, RoutineOf<T> routine) {
    return std::make_shared<StartedRoutine<T>>(owner, std::move(routine));
}

} // namespace RoutineExtensions
} // namespace Vexlo
