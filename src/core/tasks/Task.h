#pragma once
#include "base/Error.h"
#include "base/Ref.h"
#include "core/tasks/ExceptionDispatchInfo.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Framework {

/// An asynchronous result, which finishes once: completed, cancelled or faulted. Main thread only.
///
/// Tasks are made with `std::make_shared` and held by `shared_ptr`. A routine waits with `co_await task`, resumes
/// however the task ended, and tests `IsFaulted` itself. A failure that nobody has read is reported as unobserved:
/// thrown by `Dispose`, or logged when the last holder lets go. Cancellations and `ErrorKind::Disposed` failures are
/// not.
class Task : public std::enable_shared_from_this<Task> {
public:
    Task() = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    virtual ~Task();

    bool IsFinished() const { return _finished; }
    bool IsCancelled() const;
    /// True for a cancelled task too.
    bool IsFaulted() const { return _exception != nullptr; }
    bool IsDisposed() const { return _disposed; }

    /// The kept failure, or null. Reading it marks it observed.
    std::exception_ptr Exception() const;
    /// The message of `Exception()`, which for a refused request is the server's code; empty when there is none.
    std::string ErrorMessage() const;
    /// Raises the very failure that the task was faulted with. Does nothing after a plain `Cancel`.
    void Rethrow() const;

    void Cancel();
    /// Cancels a pending task, releases what it holds, and throws if its failure was never observed.
    void Dispose();

    /// Runs `continuation` when the task finishes, in the order registered, or at once if it has finished.
    /// It takes the task as a `T&`, or nothing. A continuation that captures the task's `shared_ptr` leaks it.
    template <class T = Task, class Function> T& OnFinished(Function continuation) {
        T* const self = dynamic_cast<T*>(this);
        if (!self) throw Error(ErrorKind::InvalidCast, "The task is of another type");
        AddContinuation([=, continuation = std::move(continuation)]() mutable {
            if constexpr (std::is_invocable_v<Function&, T&>)
                continuation(*self);
            else
                continuation();
        });
        return *self;
    }
    /// The same, skipped if `receiver` has been destroyed by then. Use this whenever the lambda captures `this`.
    template <class T = Task, class Function> T& OnFinished(const Tracked* receiver, Function continuation) {
        return OnFinished<T>([handle = receiver->GetHandle(), continuation = std::move(continuation)](T& task) mutable {
            if (!handle.Get()) return;
            if constexpr (std::is_invocable_v<Function&, T&>)
                continuation(task);
            else
                continuation();
        });
    }

protected:
    /// Every ending passes through here. An override does its own work first, then calls this.
    virtual void Finish(bool ranToCompletion);
    /// Faults the task.
    virtual void Throw(std::exception_ptr exception);
    /// Whether a failure of this kind is reported when nobody reads it. Asked once, when the task faults.
    virtual bool ShouldObserveException(const std::exception_ptr& exception) const;
    /// Runs once, from `Dispose`, after the task has finished.
    virtual void OnDisposed() {}

    /// The kept failure if nobody has read it, leaving it unread.
    std::exception_ptr UnobservedException() const;

private:
    using Continuation = std::function<void()>;

    void AddContinuation(Continuation continuation);
    Error UnobservedError() const;

    std::vector<Continuation> _onFinished;
    std::exception_ptr _exception;
    /// Made by `Throw`, so that `Rethrow` raises that failure and not the cancellation of a plain `Cancel`.
    std::optional<ExceptionDispatchInfo> _exceptionDispatchInfo;
    bool _finished = false;
    bool _disposed = false;
    bool _mustBeObserved = false;
    mutable bool _exceptionObserved = false;
};

/// A task with a result.
template <class TResult> class TaskOf : public Task {
public:
    /// Throws "No result" when there is none, with the task's failure as the inner one.
    const TResult& Result() const {
        if (!_result) throw Error(ErrorKind::InvalidOperation, "No result", Exception());
        return *_result;
    }

    /// Not faulted, and holding a result other than the type's default: null, zero, false or an enumeration's zero.
    bool Valid() const {
        if (IsFaulted() || !_result) return false;
        if constexpr (std::is_enum_v<TResult>)
            return *_result != TResult{};
        else if constexpr (std::is_constructible_v<bool, TResult>)
            return static_cast<bool>(*_result);
        else
            return true;
    }

    template <class T = TaskOf, class Function> T& OnFinished(Function continuation) {
        return Task::OnFinished<T>(std::move(continuation));
    }
    template <class T = TaskOf, class Function> T& OnFinished(const Tracked* receiver, Function continuation) {
        return Task::OnFinished<T>(receiver, std::move(continuation));
    }

protected:
    void SetResult(TResult result) {
        if (_result) throw Error(ErrorKind::InvalidOperation, "Result already set");
        _result = std::move(result);
    }

private:
    std::optional<TResult> _result;
};

/// A promise that code finishes by hand.
class ActionTask : public Task {
public:
    /// The usual answer to a request that is not allowed.

    void Complete() { Finish(true); }
    using Task::Throw;
    template <std::derived_from<std::exception> Failure> void Throw(const Failure& failure) {
        Throw(std::make_exception_ptr(failure));
    }
};

template <class TResult> class ActionTaskOf : public TaskOf<TResult> {
public:
    static std::shared_ptr<ActionTaskOf> Completed(TResult result) {
        auto task = std::make_shared<ActionTaskOf>();
        task->Complete(std::move(result));
        return task;
    }
    static std::shared_ptr<ActionTaskOf> Cancelled() {
        auto task = std::make_shared<ActionTaskOf>();
        task->Cancel();
        return task;
    }

    void Complete(TResult result) {
        this->SetResult(std::move(result));
        this->Finish(true);
    }
    using Task::Throw;
    template <std::derived_from<std::exception> Failure> void Throw(const Failure& failure) {
        Throw(std::make_exception_ptr(failure));
    }
};

using TaskPtr = std::shared_ptr<Task>;
template <class TResult> using TaskPtrOf = std::shared_ptr<TaskOf<TResult>>;

} // namespace Framework
