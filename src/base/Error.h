#pragma once
#include <exception>
#include <stdexcept>
#include <string>

enum class ErrorKind {
    General,
    Argument,
    OutOfRange,
    InvalidOperation,
    NotSupported,
    EmptyReference,
    InvalidCast,
    KeyNotFound,
    Format,
    Overflow,
    Io,
    Cancelled,
    Timeout,
    Disposed,
};

/// The exception that our code throws. Derive from it when a failure carries more than a message.
/// Keep a failure as a `std::exception_ptr`, which preserves its type and identity.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message, std::exception_ptr inner = nullptr);
    Error(ErrorKind kind, const std::string& message, std::exception_ptr inner = nullptr);

    ErrorKind Kind() const { return _kind; }
    /// The failure that caused this one, if any.
    const std::exception_ptr& Inner() const { return _inner; }

private:
    ErrorKind _kind;
    std::exception_ptr _inner;
};

/// The kind of a kept failure. The standard library's range, argument and cast failures map to theirs.
ErrorKind KindOf(const std::exception_ptr& failure);
std::string MessageOf(const std::exception_ptr& failure);
/// "Kind: message", followed by " ---> " and each inner failure.
std::string Explain(const std::exception_ptr& failure);

/// The kept failure as a `T`, or null. It lives as long as `failure` does.
template <class T> const T* ErrorAs(const std::exception_ptr& failure) {
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const T& error) {
        return &error;
    } catch (...) {
    }
    return nullptr;
}

[[noreturn]] void ThrowEmptyReference();

/// Dereferences a pointer or optional, throwing instead of crashing when it is empty.
template <class Pointer> decltype(auto) Require(Pointer&& pointer) {
    if (!pointer) ThrowEmptyReference();
    return *pointer;
}
