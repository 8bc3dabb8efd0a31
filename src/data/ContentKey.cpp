#include "data/ContentKey.h"

#include "base/Json.h"

namespace {

/// Changing this changes every id, and orphans every stored player's items.
constexpr UniqueId ContentNamespace = UniqueId::Parse("5f0c1d0e-7b4a-4c59-9a63-2e8d47b1c6f3");

} // namespace

UniqueId ContentKey::IdOf(std::string_view key) {
    return key.empty() ? UniqueId::Empty : UniqueId::GenerateName(ContentNamespace, key);
}

Json ValueCodec<ContentKey>::Write(const ContentKey& value) {
    return value.ToString();
}

ContentKey ValueCodec<ContentKey>::Read(const Json& json) {
    return ContentKey(json.AsText());
}
