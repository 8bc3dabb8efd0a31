/*
 * Takes a task from pending to its single end and runs whoever waits for it. Cancel and Throw both
 * go through the virtual Finish, which settles the exception before it calls the continuations.
 * Reading the exception sets a flag, which Dispose and the destructor check before they report a
 * failure.
 */
#include "core/tasks/Task.h"

#include "base/Log.h"

#include <utility>

namespace Framework {

// Dispose has already reported for a disposed task, and a destructor must not throw, so this logs.
Task::~Task() {
    if (!_disposed && _mustBeObserved && !_exceptionObserved)
        Log::Error("{}", Explain(std::make_exception_ptr(UnobservedError())));
}

bool Task::IsCancelled() const {
    return IsFaulted() && KindOf(_exception) == ErrorKind::Cancelled;
}

std::exception_ptr Task::Exception() const {
    if (_exception) _exceptionObserved = true;
    return _exception;
}

std::string Task::ErrorMessage() const {
    return IsFaulted() ? MessageOf(Exception()) : std::string();
}

void Task::Rethrow() const {
    if (_exceptionDispatchInfo) _exceptionDispatchInfo->Throw();
}

void Task::Cancel() {
    if (!_finished) Finish(false);
}

void Task::Dispose() {
    const auto keepAlive = weak_from_this().lock();
    Cancel();
    // A second call ends here, so OnDisposed runs once and the failure is thrown at most once.
    if (std::exchange(_disposed, true)) return;
    OnDisposed();
    if (_mustBeObserved && !_exceptionObserved) throw UnobservedError();
}

void Task::Finish(bool ranToCompletion) {
    if (std::exchange(_finished, true)) return;
    // Throw has stored its exception by now; only a plain Cancel arrives without one.
    if (!ranToCompletion && !_exception)
        _exception = std::make_exception_ptr(Error(ErrorKind::Cancelled, "The operation was canceled."));

    const auto keepAlive = weak_from_this().lock(); // a continuation may drop the last holder
    // The list is moved out first. A continuation added during the loop finds the task finished
    // and runs at once, leaving the vector being walked untouched.
    for (const Continuation& continuation : std::exchange(_onFinished, {})) continuation();
}

void Task::Throw(std::exception_ptr exception) {
    if (_finished) return;
    _exceptionDispatchInfo = ExceptionDispatchInfo::Capture(exception);
    _exception = std::move(exception);
    _mustBeObserved = ShouldObserveException(_exception);
    Finish(false);
}

bool Task::ShouldObserveException(const std::exception_ptr& exception) const {
    // Work cut off because its owner let go of it is no fault to report.
    const ErrorKind kind = KindOf(exception);
    return kind != ErrorKind::Cancelled && kind != ErrorKind::Disposed;
}

std::exception_ptr Task::UnobservedException() const {
    return _exceptionObserved ? nullptr : _exception;
}

void Task::AddContinuation(Continuation continuation) {
    if (_finished)
        continuation();
    else
        _onFinished.push_back(std::move(continuation));
}

Error Task::UnobservedError() const {
    return Error("Unobserved exception", _exception);
}

} // namespace Framework
