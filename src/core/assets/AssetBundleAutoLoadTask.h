#pragma once
#include "core/assets/LoadStats.h"
#include "core/tasks/OperationTasks.h"
#include "engine/assets/Hash128.h"

namespace Framework {
class EngineWebRequestTask;
}

namespace AssetSystem {

/// A load that ended without a bundle: the file is missing or damaged.
class UnreadableBundle final : public Error {
public:
    using Error::Error;
};

/// Opens one bundle: through the download cache when its path is a URL, else from the file.
/// Disposing of it cancels the load, and closes the bundle unless it was taken.
class AssetBundleAutoLoadTask final : public Framework::Task {
public:
    static std::shared_ptr<AssetBundleAutoLoadTask> Start(const std::string& path, Hash128 hash, uint32_t crc);
    static bool WillNeedDownload(const std::string& path, Hash128 hash);

    ~AssetBundleAutoLoadTask() override { Release(); }

    /// Once it has completed. The caller must close the bundle.
    Ref<Engine::Bundle> TakeAssetBundle() { return std::exchange(_assetBundle, nullptr); }
    /// From 0 to 1.
    float Progress() const;
    /// It is a web request for a bundle that the cache lacked.
    bool IsDownloading() const;
    LoadStats GetStats(bool isBackground) const;

private:
    void Conclude(const Task& load);
    void Release();
    bool ShouldObserveException(const std::exception_ptr& exception) const override;
    void OnDisposed() override { Release(); }

    std::shared_ptr<Framework::EngineWebRequestTask> _webRequestTask;
    std::shared_ptr<Framework::AssetBundleLoadTask> _loadTask;
    Ref<Engine::Bundle> _assetBundle;
    std::string _path;
    DateTime _startTime;
    std::optional<DateTime> _endTime;
};

} // namespace AssetSystem
