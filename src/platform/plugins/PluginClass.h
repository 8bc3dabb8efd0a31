#pragma once
#include "base/Json.h"

#include <string>
#include <type_traits>

namespace Platform {

/// An argument or result of a plug-in call: a text, bool or integer, an array of texts, or a map of texts (an object).
using PluginValue = Json;

/// What plug-ins take as the application's current activity.
PluginValue CurrentActivity();

/// A class of one of the device's plug-ins, bound by its name. Its stand-in answers.
class PluginClass {
public:
    /// Throws `KeyNotFound` when the device has no such class.
    explicit PluginClass(std::string className);

    /// Calls a static method. `Result` is void, bool, int, int64_t, std::string or `PluginValue`.
    /// Throws for an unknown method, a wrong argument, or a failure of the plug-in.
    template <class Result = void, class... Args> Result Call(const std::string& method, Args&&... arguments) const {
        const PluginValue result = Invoke(method, Json::Array({PluginValue(std::forward<Args>(arguments))...}));
        if constexpr (std::is_same_v<Result, bool>)
            return result.AsBool();
        else if constexpr (std::is_same_v<Result, int>)
            return result.AsInt();
        else if constexpr (std::is_same_v<Result, int64_t>)
            return result.AsInt64();
        else if constexpr (std::is_same_v<Result, std::string>)
            return result.AsText();
        else if constexpr (!std::is_void_v<Result>)
            return result;
    }

private:
    PluginValue Invoke(const std::string& method, const Json& arguments) const;

    std::string _className;
};

} // namespace Platform
