#include "core/assets/AssetId.h"

#include "base/Format.h"
#include "base/Json.h"

using AssetSystem::SceneAssetId;

std::string AssetSystem::AssetId::ToString() const {
    return Format("{0} [Guid={1}, FileId={2}]", "AssetSystem.AssetId", _guid, _fileId);
}

size_t AssetSystem::AssetId::Hasher::operator()(const AssetId& id) const {
    return id.IsEmpty() ? 0 : std::hash<std::string>()(id._guid) ^ static_cast<size_t>(id._fileId);
}

std::string SceneAssetId::GetSceneNameFromFullPath(std::string_view path) {
    constexpr std::string_view Root = "Assets/";
    if (path.starts_with(Root)) path.remove_prefix(Root.size());
    return std::string(path.substr(0, path.rfind('.')));
}

Json ValueCodec<SceneAssetId>::Write(const SceneAssetId& value) {
    return value.Guid();
}

SceneAssetId ValueCodec<SceneAssetId>::Read(const Json& json) {
    return SceneAssetId(json.AsText());
}
