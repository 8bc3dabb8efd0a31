#pragma once
#include "core/tasks/Task.h"
#include "engine/scene/Component.h"

namespace Framework {

/// A task that runs a routine on a component: `StartTask(*this, LoadProfile(id))`.
///
/// It completes with what the routine returns and faults with what it throws; cancelling it stops the routine. The
/// running routine keeps the task alive. If the owner's routines are stopped, the task stays pending.
template <class TResult>
class RoutineTaskOf : public std::conditional_t<std::is_void_v<TResult>, Task, TaskOf<TResult>> {
public:
    /// Runs the routine's first step inside the call.
    template <class Kind = RoutineTaskOf>
    static std::shared_ptr<Kind> Start(Engine::Component& owner, RoutineOf<TResult> routine) {
        const auto task = std::make_shared<Kind>();
        task->RoutineTaskOf::_routine = owner.StartRoutine(Run(task, std::move(routine)));
        return task;
    }

protected:
    void Finish(bool ranToCompletion) override {
        const auto keepAlive = this->weak_from_this().lock(); // the routine may be the last holder
        if (!ranToCompletion) _routine.Stop();
        Task::Finish(ranToCompletion);
    }

private:
    static Routine Run(std::shared_ptr<RoutineTaskOf> task, RoutineOf<TResult> routine) {
        std::exception_ptr failure;
        try {
            if constexpr (std::is_void_v<TResult>)
                co_await std::move(routine);
            else
                task->SetResult(co_await std::move(routine));
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            task->Throw(failure);
        else
            task->Finish(true);
    }

    RoutineHandle _routine;
};

bool IsDisconnection(const std::exception_ptr& failure);
void WarnOfDisconnection(const std::exception_ptr& failure);

/// A routine task whose timeouts and closed connections, when nobody reads them, are only worth a warning.
template <class TResult> class NetworkRoutineTaskOf final : public RoutineTaskOf<TResult> {
public:
    ~NetworkRoutineTaskOf() override {
        if (!this->IsDisposed()) OnDisposed();
    }

protected:
    bool ShouldObserveException(const std::exception_ptr& exception) const override {
        return !IsDisconnection(exception) && Task::ShouldObserveException(exception);
    }
    void OnDisposed() override {
        if (IsDisconnection(this->UnobservedException())) WarnOfDisconnection(this->UnobservedException());
    }
};

using RoutineTask = RoutineTaskOf<void>;
using NetworkRoutineTask = NetworkRoutineTaskOf<void>;

template <class TResult> auto StartTask(Engine::Component& owner, RoutineOf<TResult> routine) {
    return RoutineTaskOf<TResult>::Start(owner, std::move(routine));
}

template <class TResult> auto StartNetworkTask(Engine::Component& owner, RoutineOf<TResult> routine) {
    return RoutineTaskOf<TResult>::template Start<NetworkRoutineTaskOf<TResult>>(owner, std::move(routine));
}

} // namespace Framework
