#pragma once
#include "base/Enum.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// The text forms that players and peers see. None depends on the locale.

/// `format` is "D2", "F1", "N0", "X2", "P0", "G7", "R", or a pattern of `0 # , . %` with text around it ("#,##0.00").
/// Halves round away from zero. Without a format a float has up to 7 significant digits and a double 15.
std::string FormatNumber(int64_t value, std::string_view format = {});
std::string FormatNumber(float value, std::string_view format = {});
std::string FormatNumber(double value, std::string_view format = {});
template <std::integral Integer> std::string FormatNumber(Integer value, std::string_view format = {}) {
    return FormatNumber(static_cast<int64_t>(value), format);
}

/// One argument of a composite format: a number, bool ("True"/"False"), text, named enumeration, or anything with a
/// `ToString()`.
class FormatArgument {
public:
    template <class T> FormatArgument(const T& value) {
        if constexpr (std::is_same_v<T, bool>)
            _value = std::string(value ? "True" : "False");
        else if constexpr (std::is_same_v<T, char>)
            _value = std::string(1, value);
        else if constexpr (std::is_integral_v<T>)
            _value = static_cast<int64_t>(value);
        else if constexpr (std::is_floating_point_v<T>)
            _value = value;
        else if constexpr (NamedEnum<T>)
            _value = EnumName(value);
        else if constexpr (std::is_convertible_v<T, std::string_view>)
            _value = std::string(value);
        else
            _value = value.ToString();
    }

    std::string ToString(std::string_view format = {}) const;

private:
    std::variant<std::string, int64_t, float, double> _value;
};

/// Fills "{0}", "{1:0.00}" and "{0,-8}"; "{{" and "}}" are braces. Throws `Format` for a bad pattern or index.
std::string FormatList(std::string_view pattern, std::span<const FormatArgument> arguments);

template <class... Args> std::string Format(std::string_view pattern, const Args&... arguments) {
    const std::initializer_list<FormatArgument> list{FormatArgument(arguments)...};
    return FormatList(pattern, list);
}

/// What "{0}" would give.
template <class T> std::string ToText(const T& value) {
    return FormatArgument(value).ToString();
}

/// The whole text, less white space around it, must be the value.
std::optional<int> TryParseInt(std::string_view text);
std::optional<int64_t> TryParseInt64(std::string_view text);
std::optional<float> TryParseFloat(std::string_view text);
std::optional<double> TryParseDouble(std::string_view text);
/// "true" or "false" in any case.
std::optional<bool> TryParseBool(std::string_view text);

/// These throw `Format`.
int ParseInt(std::string_view text);
float ParseFloat(std::string_view text);
bool ParseBool(std::string_view text);
