#pragma once
#include "core/Singleton.h"
#include "core/assets/AssetsData.h"
#include "core/assets/BundlesLoadTask.h"
#include "core/assets/LoadStats.h"
#include "core/assets/OrderedSet.h"
#include "engine/system/Application.h"

#include <map>
#include <unordered_map>

namespace AssetSystem {

class AssetBundleAutoLoadTask;

/// The one way to content that may have to be downloaded. A bundle stays open while a live `BundlesLoadTask` lists it;
/// the others are closed after a scene is unloaded, or when memory runs low.
class AssetManager final : public Framework::Manager<AssetManager> {
    ENGINE_COMPONENT(AssetManager)

public:
    using LoadStats = AssetSystem::LoadStats;
    using BundlesLoadTask = AssetSystem::BundlesLoadTask;
    /// Gives the base address of the bundles that do not ship with the client: a URL or a folder.
    using AssetRepositoryProvider = std::function<std::string()>;

    static inline Event<const AssetsDataId&, const LoadStats&> AssetsDataLoaded;
    static inline Event<const AssetsDataId&, const LoadStats&, const std::exception_ptr&> AssetsDataLoadError;
    static inline Event<const std::string&, const LoadStats&> AssetBundleLoaded;
    static inline Event<const std::string&, const LoadStats&, const std::exception_ptr&> AssetBundleDownloadError;

    // ---- Where bundles are ----

    static void SetRepositoryProvider(AssetRepositoryProvider provider);
    /// From now on every bundle is read from the data folder, whatever the provider says: for the match
    /// server and for offline play.
    static void UseLocalRepository();
    /// False with the local repository: the match server has no folder for a cache.
    static bool UsesCache();
    static std::string BaseUrl();
    static std::string GetAssetBundlePath(bool isStreaming, const std::string& fileName);
    static bool IsPathDownloadable(std::string_view path);

    // ---- The catalogue ----

    /// Merges that catalogue into what is known. One switch runs at a time.
    static Framework::TaskPtr LoadAssetsDataTask(const AssetsDataId& id);
    static bool IsLoadingAssetsData();
    /// The catalogues switched to, the current one first.
    static const std::vector<AssetsDataId>& AssetsDataIds() { return Instance()->_assetsDataIds; }
    /// Nothing for an unknown id.
    std::optional<AssetPath> GetAssetPath(const AssetId& id) const;
    static std::optional<std::string> GetAssetName(const AssetId& id);

    // ---- Loading ----

    static std::shared_ptr<BundlesLoadTask> LoadBundlesTask(const std::vector<AssetId>& ids);
    static bool AreAssetIdsLoaded(const std::vector<AssetId>& ids);
    /// They need no download.
    static bool AreAssetIdsAvailable(const std::vector<AssetId>& ids);

    /// Fills the cache while the network is a local one and no load waits for a connection.
    static void QueueBackgroundDownload(const std::vector<AssetId>& ids);
    static bool AllowBackgroundDownloads() { return IsValid() && Instance()->_allowBackgroundDownloads; }
    static void SetAllowBackgroundDownloads(bool allow);

    void OnCreated() override;
    void OnFrame() override;
    void OnQuitting() override { _quitting = true; }
    void OnDestroyed() override;

private:
    using State = std::shared_ptr<AssetBundleState>;
    using Reachability = Engine::Application::Reachability;

    void MapAssets(const std::vector<AssetInfo>& assets, const State& bundle);
    /// With their dependencies, each once; nothing when an id is unknown.
    std::optional<BundleList> BundlesOf(const std::vector<AssetId>& ids) const;
    static bool AllBundlesAre(const std::vector<AssetId>& ids, bool (AssetBundleState::*condition)() const);
    void InitializeLoadBundleTask(BundlesLoadTask& task) const;
    /// Those that are held and not disposed of.
    std::vector<std::shared_ptr<BundlesLoadTask>> LiveTasks() const;
    void RequestUnload() { _unloadUnusedAssetBundlesPending = true; }

    // AssetManagerCatalogue.cpp
    Routine DoLoadAssetsData(AssetsDataId id);
    bool IsStreamingAssetBundle(std::string_view name, std::string_view hash) const;
    int PositionOf(const std::string& bundleName) const;
    bool ReplacesBundleInUse(const AssetsData& catalogue) const;
    void MergeCatalogue(const AssetsData& catalogue);
    State AddBundle(const AssetsData::AssetBundleInfo& info);
    void ForgetBundle(const State& bundle);
    void RestartTasksOfReplacedBundles();

    // AssetManagerDownloads.cpp
    int ServeTask(BundlesLoadTask& task);
    void CollectForTask(const State& bundle, BundlesLoadTask& task);
    void DownloadInBackground();
    void CollectInBackground(const State& bundle);
    void CancelBackgroundDownloads(int atMost);
    void ReleaseUnusedBundles();
    void UpdateBackgroundDownloadAssetBundlesStates();
    void RemoveFinishedBackgroundBundles();
    void RemoveDisposedBundlesLoadTasks();
    bool HasFreeConnection() const;
    Reachability InternetReachability();
    void ReportBundle(const State& bundle) const;
    static void ReportAssetsData(const AssetsDataId& id, const AssetBundleAutoLoadTask& load);

    Ref<BuildAssetsData> _buildAssetsData;
    std::vector<AssetsDataId> _assetsDataIds;
    /// By hash.
    std::map<std::string, Ref<AssetsData>> _assetsDataIdMap;
    Framework::TaskPtr _assetsDataLoadTask;
    /// A bundle keeps its position for good: dependencies name it.
    BundleList _assetBundlesStates;
    /// The assets of the bundles. The package's own are found in its index.
    std::unordered_map<AssetId, AssetPath, AssetId::Hasher> _assetIdToPathMap;
    int64_t _totalCacheableSize = 0;

    std::vector<std::weak_ptr<BundlesLoadTask>> _loadTasks;
    /// What those tasks list, as of this frame.
    std::unordered_set<State> _loadTasksAssetBundlesStates;
    OrderedSet<AssetId, AssetId::Hasher> _backgroundDownloadAssetIds;
    OrderedSet<State> _backgroundDownloadAssetBundlesStates;
    bool _allowBackgroundDownloads = true;
    double _lastInternetReachabilityCheckTime = -9999;
    Reachability _internetReachability = Reachability::None;
    bool _unloadUnusedAssetBundlesPending = false;
    bool _quitting = false;
};

} // namespace AssetSystem
