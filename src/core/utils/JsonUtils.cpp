#include "core/utils/JsonUtils.h"

#include "base/Format.h"
#include "base/Text.h"

namespace Utils {

std::optional<Json> GetJsonNode(std::string_view json, std::string_view path) {
    const std::optional<Json> root = Json::TryParse(json);
    if (!root) return std::nullopt;

    const Json* current = &*root;
    const Json* found = nullptr;
    for (const std::string& key : Text::Split(path, '/')) {
        if (!current->IsObject()) return std::nullopt;
        found = current->Find(key);
        if (found) current = found;
    }
    return found ? std::optional(*found) : std::nullopt;
}

std::optional<int> TryParse(const Json& value) {
    if (!value.IsInteger() || !std::in_range<int>(value.AsInt64())) return std::nullopt;
    return value.AsInt();
}

int FetchInt(const Json& object, std::string_view key, int fallback) {
    const Json& value = object[key];
    return (value.IsText() ? TryParseInt(value.AsText()) : TryParse(value)).value_or(fallback);
}

} // namespace Utils
