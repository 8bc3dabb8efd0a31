#pragma once
#include "base/JsonMapping.h"

namespace Utils {

/// The value at a path of keys joined by "/". An absent key is skipped, unless it is the last. Nothing when the text
/// is no JSON object, or the path runs past a value that is not one.
std::optional<Json> GetJsonNode(std::string_view json, std::string_view path);

template <class T> std::optional<T> GetJsonNode(std::string_view json, std::string_view path) {
    const std::optional<Json> node = GetJsonNode(json, path);
    return node ? std::optional(FromJson<T>(*node)) : std::nullopt;
}

/// The value of an integer that fits 32 bits.
std::optional<int> TryParse(const Json& value);
/// A member that is such an integer, or its digits as a text.
int FetchInt(const Json& object, std::string_view key, int fallback = 0);

} // namespace Utils

namespace ExtensionMethods {

/// Converts a parsed value to a record, by its field table. For a `shared_ptr` or `optional`, null gives nothing.
template <class T> T DeserializeObject(const Json& value) {
    return FromJson<T>(value);
}

} // namespace ExtensionMethods
