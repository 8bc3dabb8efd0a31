#pragma once
#include "base/Described.h"

#include <string>

namespace AssetSystem {

/// Names content that may have to be downloaded first. In content it is written as the asset's path, or for a scene
/// as its name. Ids of different kinds are equal when they name the same thing.
class AssetId {
public:
    AssetId() = default;
    explicit AssetId(std::string guid, int fileId = 0) : _guid(std::move(guid)), _fileId(fileId) {}

    const std::string& Guid() const { return _guid; }
    /// Which of the source's sub-assets; 0 is the main one.
    int FileId() const { return _fileId; }
    bool IsEmpty() const { return _guid.empty(); }
    std::string ToString() const;
    bool operator==(const AssetId&) const = default;

private:
    std::string _guid;
    int _fileId = 0;
};

class SceneAssetId : public AssetId {
public:
    using AssetId::AssetId;
};

} // namespace AssetSystem

DECLARE_VALUE_CODEC(AssetSystem::SceneAssetId);
