/*
 * Sorts and words failures kept as std::exception_ptr, whether they hold an Error or a standard
 * library exception. Explain builds its text from KindOf and MessageOf, which both look inside the
 * pointer with ErrorAs, and then follows the inner failures.
 */
#include "base/Error.h"

#include <array>
#include <filesystem>
#include <typeinfo>

namespace {

// Indexed by the number of an ErrorKind, so both lists must keep the same order and length.
constexpr std::array KindNames{"Error",          "ArgumentError", "OutOfRange",  "InvalidOperation", "NotSupported",
                               "EmptyReference", "InvalidCast",   "KeyNotFound", "FormatError",      "Overflow",
                               "IoError",        "Cancelled",     "Timeout",     "Disposed"};

} // namespace

Error::Error(const std::string& message, std::exception_ptr inner)
    : Error(ErrorKind::General, message, std::move(inner)) {}

Error::Error(ErrorKind kind, const std::string& message, std::exception_ptr inner)
    : std::runtime_error(message), _kind(kind), _inner(std::move(inner)) {}

ErrorKind KindOf(const std::exception_ptr& failure) {
    if (const auto* error = ErrorAs<Error>(failure)) return error->Kind();
    if (ErrorAs<std::out_of_range>(failure)) return ErrorKind::OutOfRange;
    if (ErrorAs<std::invalid_argument>(failure)) return ErrorKind::Argument;
    if (ErrorAs<std::bad_cast>(failure)) return ErrorKind::InvalidCast;
    if (ErrorAs<std::filesystem::filesystem_error>(failure)) return ErrorKind::Io;
    // A null pointer ends here too, because ErrorAs finds nothing in it.
    return ErrorKind::General;
}

std::string MessageOf(const std::exception_ptr& failure) {
    const auto* error = ErrorAs<std::exception>(failure);
    return error ? error->what() : "unknown failure";
}

std::string Explain(const std::exception_ptr& failure) {
    std::string text = KindNames.at(static_cast<size_t>(KindOf(failure))) + (": " + MessageOf(failure));
    // Only an Error has an inner failure, so the recursion stops at any other exception.
    if (const auto* error = ErrorAs<Error>(failure); error && error->Inner())
        text += " ---> " + Explain(error->Inner());
    return text;
}
