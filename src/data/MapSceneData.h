#pragma once
#include "core/assets/AssetId.h"
#include "data/Definition.h"
#include "engine/math/Vector.h"

/// An arena: its scenes, name and pictures, and where its winners stand.
class MapSceneData final : public Definition, public ITitled {
    DESCRIBED(MapSceneData)

public:
    /// The map's name. (`Name` is the asset's.)
    std::string Title() const override { return Localized(_nameKey); }

    const AssetSystem::SceneAssetId& MapScene() const { return _mapScene; }
    /// May be empty.
    const AssetSystem::SceneAssetId& BackgroundScene() const { return _backgroundScene; }
    const AssetSystem::SceneAssetId& ColliderScene() const { return _colliderScene; }
    const AssetSystem::SceneAssetId& HudScene() const { return _hudScene; }
    /// The map scene, and the background if there is one.
    std::vector<AssetSystem::AssetId> SceneToDownload() const;
    /// Nothing of that is left to download.
    bool Ready() const;

    Vector3 WinnersPosition() const { return _winnersPosition; }
    Vector3 WinnersEulerRotation() const { return _winnersEulerRotation; }
    Ref<Engine::Sprite> Thumbnail() const { return _thumbnail; }
    /// The background of the screens before a battle.
    Ref<Engine::Sprite> BlurredThumbnail() const { return _blurredThumbnail; }

private:
    AssetSystem::SceneAssetId _mapScene, _backgroundScene, _colliderScene, _hudScene;
    Ref<Vexlo::Modules::LocalizationKey> _nameKey;
    Vector3 _winnersPosition, _winnersEulerRotation;
    Ref<Engine::Sprite> _thumbnail, _blurredThumbnail;
};
