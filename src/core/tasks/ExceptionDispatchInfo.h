#pragma once
#include <exception>

namespace Framework {

/// Keeps a failure so that it can be raised again later as the very same object, wherever that happens.
///
/// Our failures carry no stack trace of their own, so the record keeps the failure alone; its identity, type and
/// inner failures are what a handler further up can tell apart.
class ExceptionDispatchInfo {
public:
    /// Throws an argument error naming "source" when there is nothing to keep.
    static ExceptionDispatchInfo Capture(std::exception_ptr source);

    [[noreturn]] void Throw() const { std::rethrow_exception(_exception); }
    const std::exception_ptr& SourceException() const { return _exception; }

private:
    explicit ExceptionDispatchInfo(std::exception_ptr exception) : _exception(std::move(exception)) {}

    std::exception_ptr _exception;
};

} // namespace Framework
