#pragma once
#include "base/Described.h"

#include <string>

namespace Engine {
class DataAsset;
class Image;
class Mesh;
class SceneObject;
class Sprite;
class TextAsset;
class Texture;
} // namespace Engine

namespace AssetSystem {

/// Names content that may have to be downloaded first. In content it is written as the asset's path, or for a scene
/// as its name. Ids of different kinds are equal when they name the same thing.
class AssetId {
public:
    struct Hasher {
        size_t operator()(const AssetId& id) const;
    };

    AssetId() = default;
    explicit AssetId(std::string guid, int fileId = 0) : _guid(std::move(guid)), _fileId(fileId) {}

    const std::string& Guid() const { return _guid; }
    /// Which of the source's objects; 0 is the main one.
    int FileId() const { return _fileId; }
    bool IsEmpty() const { return _guid.empty(); }
    std::string ToString() const;
    bool operator==(const AssetId&) const = default;

private:
    std::string _guid;
    int _fileId = 0;
};

/// An id that loads as a `T`.
template <class T> class AssetIdOf : public AssetId {
public:
    using AssetId::AssetId;
};

using SceneObjectId = AssetIdOf<Engine::SceneObject>;
using DataAssetId = AssetIdOf<Engine::DataAsset>;
using TextureId = AssetIdOf<Engine::Texture>;
using Texture2DId = TextureId;
using ImageId = AssetIdOf<Engine::Image>;
using SpriteId = AssetIdOf<Engine::Sprite>;
using MeshId = AssetIdOf<Engine::Mesh>;
using TextAssetId = AssetIdOf<Engine::TextAsset>;

class SceneAssetId : public AssetId {
public:
    using AssetId::AssetId;

    /// Without a leading "Assets/" and without the extension.
    static std::string GetSceneNameFromFullPath(std::string_view path);
};

} // namespace AssetSystem

DECLARE_VALUE_CODEC(AssetSystem::SceneAssetId);
