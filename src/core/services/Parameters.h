#pragma once
#include "base/Format.h"
#include "base/OrderedMap.h"

namespace Vexlo {

/// The value of an event's parameter, kept as its text form: a number, bool, text, enumeration, id or date.
class ParameterValue {
public:
    ParameterValue() = default;
    template <class T> ParameterValue(const T& value) : _text(ToText(value)) {}
    template <class T> ParameterValue(const std::optional<T>& value) : _text(value ? ToText(*value) : "") {}

    /// Empty for a missing value.
    const std::string& ToString() const { return _text; }

private:
    std::string _text;
};

/// What analytics, monitoring and plug-in calls carry: `{{"Map", mapId}, {"Kills", 3}}`.
using Parameters = OrderedMap<std::string, ParameterValue>;

} // namespace Vexlo
