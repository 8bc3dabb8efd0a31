#pragma once
#include "core/assets/AssetBundleAutoLoadTask.h"
#include "core/assets/AssetsData.h"

namespace AssetSystem {

/// One version of one bundle: absent, on its way, cached or open.
class AssetBundleState {
public:
    AssetBundleState(AssetsData::AssetBundleInfo info, bool isStreaming);

    const AssetsData::AssetBundleInfo& Info() const { return _info; }
    const std::string& Name() const { return _info.name; }
    const std::string& FileName() const { return _fileName; }
    Hash128 Hash() const { return _hash128; }
    int64_t Size() const { return _info.size; }
    /// It ships with the client.
    bool IsStreaming() const { return _isStreaming; }

    Ref<Engine::Bundle> AssetBundle() const { return _assetBundle; }
    /// Null unless a load runs or waits to be collected.
    const AssetBundleAutoLoadTask* LoadTask() const { return _assetBundleLoadTask.get(); }
    bool IsLoaded() const { return static_cast<bool>(_assetBundle); }
    bool IsDownloading() const { return _assetBundleLoadTask && _assetBundleLoadTask->IsDownloading(); }
    bool IsCached() const;
    /// It needs no download.
    bool IsAvailable() const { return IsLoaded() || _isStreaming || (!_assetBundleLoadTask && IsCached()); }
    /// How many of its bytes are here.
    int64_t AvailableSize() const;

    bool WillNeedDownload() const;
    void StartLoad();
    /// Keeps the bundle that the finished load opened.
    void KeepLoadedBundle() { _assetBundle = _assetBundleLoadTask->TakeAssetBundle(); }
    /// Drops the load, finished or not.
    void CancelDownload();
    /// What was loaded from it stays.
    void Unload();

    /// Positions in the manager's list of states.
    std::vector<int> DependenciesIndexes;
    /// Real seconds since start-up; 0 for never.
    double LastBackgroundErrorTime = 0;

private:
    std::string Path() const;

    AssetsData::AssetBundleInfo _info;
    bool _isStreaming;
    Hash128 _hash128;
    std::string _fileName;
    Ref<Engine::Bundle> _assetBundle;
    std::shared_ptr<AssetBundleAutoLoadTask> _assetBundleLoadTask;
};

} // namespace AssetSystem
