#pragma once
#include "core/assets/AssetId.h"
#include "core/tasks/OperationTasks.h"

namespace AssetSystem {

class AssetBundleState;
class AssetManager;
using BundleList = std::vector<std::shared_ptr<AssetBundleState>>;

/// Where an asset lives.
struct AssetPath {
    /// Null for the package.
    std::shared_ptr<AssetBundleState> Bundle;
    std::string AssetName;
    /// 0 for the main asset, else which of its sub-assets.
    int FileIdIndex = 0;
};

/// Finishes when the bundles of some assets are open, and keeps them open until it is disposed of or let go.
class BundlesLoadTask final : public Framework::Task {
public:
    explicit BundlesLoadTask(std::vector<AssetId> ids) : _assetIds(std::move(ids)) {}

    /// Below 0 for a moment while a bundle is read from the cache.
    int64_t DownloadedBytes() const { return _availableSize - _initialAvailableSize; }
    int64_t DownloadSize() const { return _totalSize - _initialAvailableSize; }
    float Progress() const;
    std::string ToString() const;

    // For a finished task. An unknown id, or one whose bundle is not open, gives nothing.

    Ref<Engine::Object> LoadAsset(const AssetId& id);
    template <class T> Ref<T> LoadAsset(const AssetIdOf<T>& id) {
        return Engine::Resources::AssetAs<T>(LoadAsset(static_cast<const AssetId&>(id)));
    }
    void LoadScene(const SceneAssetId& scene, Engine::LoadMode mode);

    /// These tasks keep this one, and so its bundles, alive.
    std::shared_ptr<Framework::AssetLoadTask> LoadAssetTask(const AssetId& id);
    std::shared_ptr<Framework::SceneLoadTask> LoadSceneTask(const SceneAssetId& scene, Engine::LoadMode mode);

private:
    friend AssetManager;

    void Fail(ErrorKind kind, const std::string& message);
    void Begin(BundleList bundles);
    void RefusePackagedSubAsset(const AssetPath& path);

    std::vector<AssetId> _assetIds;
    /// Dependencies come before their dependants.
    BundleList _bundles;
    int64_t _initialAvailableSize = 0;
    int64_t _availableSize = 0;
    int64_t _totalSize = 0;
};

} // namespace AssetSystem
