#include "data/ContentKey.h"

#include "base/Json.h"

#include <string_view>
#include <utility>

namespace {

/// Changing this changes every id, and orphans every stored player's items.
constexpr UniqueId ContentNamespace = UniqueId::Parse("5f0c1d0e-7b4a-4c59-9a63-2e8d47b1c6f3");

/// Items whose id was fixed before content had names keep it: the intro hands the player this rifle by its id.
constexpr std::pair<std::string_view, UniqueId> FixedIds[] = {
    {"weapon/scout-rifle", UniqueId::Parse("1bd1d68a-4a43-7498-694f-6d6402e88f23")},
};

} // namespace

UniqueId ContentKey::IdOf(std::string_view key) {
    if (key.empty()) return UniqueId::Empty;
    for (const auto& [fixedKey, id] : FixedIds)
        if (key == fixedKey) return id;
    return UniqueId::GenerateName(ContentNamespace, key);
}

Json ValueCodec<ContentKey>::Write(const ContentKey& value) {
    return value.ToString();
}

ContentKey ValueCodec<ContentKey>::Read(const Json& json) {
    return ContentKey(json.AsText());
}
