#pragma once
#include "app/assets/AssetId.h"
#include "base/DateTime.h"
#include "base/Event.h"
#include "core/tasks/OperationTasks.h"

namespace AssetSystem {

/// Names one version of the asset catalogue.
class AssetsDataId {
public:
    /// The id that ships in the package; one without a hash when there is none.
    static AssetsDataId LoadFromResources();

    const std::string& Hash() const { return _hash; }
    std::string ToString() const;

private:
    std::string _hash;
};

/// The one way to content that may have to be downloaded.
class AssetManager {
public:
    struct LoadStats {
        int64_t StatusCode = 0;
        bool IsDownload = false;
        uint64_t DownloadedBytes = 0;
        TimeSpan Duration;
        bool IsBackground = false;
    };

    /// Finishes when the bundles of some assets are loaded, and holds them until it is disposed of.
    class BundlesLoadTask : public Framework::ActionTask {
    public:
        /// Null for a scene that the manager does not know.
        std::shared_ptr<Framework::SceneLoadTask> LoadSceneTask(const SceneAssetId& scene, Engine::LoadMode mode);
    };

    static inline Event<const AssetsDataId&, const LoadStats&> AssetsDataLoaded;
    static inline Event<const AssetsDataId&, const LoadStats&, const std::exception_ptr&> AssetsDataLoadError;
    static inline Event<const std::string&, const LoadStats&> AssetBundleLoaded;
    static inline Event<const std::string&, const LoadStats&, const std::exception_ptr&> AssetBundleDownloadError;

    /// The function gives the base address of the remote repository.
    static void SetRepositoryProvider(std::function<std::string()> provider);
    static void SetAllowBackgroundDownloads(bool allow);
    static void QueueBackgroundDownload(const std::vector<AssetId>& ids);

    static Framework::TaskPtr LoadAssetsDataTask(const AssetsDataId& id);
    static std::shared_ptr<BundlesLoadTask> LoadBundlesTask(const std::vector<AssetId>& ids);
    static bool AreAssetIdsAvailable(const std::vector<AssetId>& ids);
};

} // namespace AssetSystem
