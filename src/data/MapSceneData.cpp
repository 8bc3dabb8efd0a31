/*
 * Describes the arena asset and judges its readiness by the same scene list that it gives out for
 * download.
 */
#include "data/MapSceneData.h"

#include "core/assets/AssetManager.h"
#include "data/DefinitionFields.h"

DESCRIBE(MapSceneData,
         FIELDS(_mapScene, _backgroundScene, _colliderScene, _hudScene, _nameKey, _winnersPosition,
                _winnersEulerRotation),
         OPTIONAL(_thumbnail, _blurredThumbnail))

std::vector<AssetSystem::AssetId> MapSceneData::SceneToDownload() const {
    // Left out when empty, so Ready does not ask for a missing scene.
    if (_backgroundScene.IsEmpty()) return {_mapScene};
    return {_mapScene, _backgroundScene};
}

bool MapSceneData::Ready() const {
    return AssetSystem::AssetManager::AreAssetIdsAvailable(SceneToDownload());
}
