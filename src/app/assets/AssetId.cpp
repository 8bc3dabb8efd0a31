/*
 * Gives asset ids their text forms: a readable one with guid and file id, and a JSON one holding a
 * scene's guid alone.
 */
#include "app/assets/AssetId.h"

#include "base/Format.h"
#include "base/Json.h"

using AssetSystem::SceneAssetId;

std::string AssetSystem::AssetId::ToString() const {
    return Format("{0} [Guid={1}, FileId={2}]", "AssetSystem.AssetId", _guid, _fileId);
}

Json ValueCodec<SceneAssetId>::Write(const SceneAssetId& value) {
    return value.Guid();
}

SceneAssetId ValueCodec<SceneAssetId>::Read(const Json& json) {
    return SceneAssetId(json.AsText());
}
