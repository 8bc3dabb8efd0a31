#pragma once
#include "base/Error.h"

namespace Backend {

/// Ends a request with an error answer. Nothing that the request changed is kept.
class Refusal : public Error {
public:
    /// The client answers this code, like most, by logging in again.
    static constexpr const char* BadRequest = "ZRV-400";
    static constexpr const char* NotLoggedIn = "ZRV-401";
    static constexpr const char* Forbidden = "ZRV-403";
    static constexpr const char* NotFound = "ZRV-404";
    static constexpr const char* TooMany = "ZRV-429";

    explicit Refusal(const std::string& message, std::string code = BadRequest)
        : Error(message), _code(std::move(code)) {}

    const std::string& Code() const { return _code; }

private:
    std::string _code;
};

inline void Demand(bool condition, const char* otherwise, const char* code = Refusal::BadRequest) {
    if (!condition) throw Refusal(otherwise, code);
}

} // namespace Backend
