#include "core/assets/AssetBundleAutoLoadTask.h"

#include "core/assets/AssetManager.h"
#include "core/tasks/WebTasks.h"

using Engine::Bundle;
using namespace Framework;

namespace AssetSystem {
namespace {

/// A file's load cannot be stopped, and a bundle left open could never be opened again.
void CloseWhenOpen(Engine::Operation& load) {
    const auto close = [&opened = static_cast<Engine::OperationOf<Ref<Bundle>>&>(load).result] {
        if (opened) opened->Close(Bundle::Loaded::Keep);
    };
    if (load.IsDone())
        close();
    else
        load.Completed.Add(close);
}

} // namespace

std::shared_ptr<AssetBundleAutoLoadTask> AssetBundleAutoLoadTask::Start(const std::string& path, Hash128 hash,
                                                                        uint32_t crc) {
    const auto task = std::make_shared<AssetBundleAutoLoadTask>();
    task->_path = path;
    task->_startTime = Clock::UtcNow();
    const auto conclude = [self = task.get()](const Task& load) { self->Conclude(load); };
    if (AssetManager::IsPathDownloadable(path)) {
        task->_webRequestTask = EngineWebRequestTask::GetAssetBundle(path, hash, crc);
        task->_webRequestTask->OnFinished(conclude);
        task->_webRequestTask->Send();
    } else {
        task->_loadTask = AssetBundleLoadTask::FromFile(path, crc);
        task->_loadTask->OnFinished(conclude);
    }
    return task;
}

bool AssetBundleAutoLoadTask::WillNeedDownload(const std::string& path, Hash128 hash) {
    return AssetManager::IsPathDownloadable(path) && !Platform::WebRequest::IsCached(path, hash);
}

void AssetBundleAutoLoadTask::Conclude(const Task& load) {
    _endTime = Clock::UtcNow();
    if (load.IsFaulted()) return Throw(load.Exception());

    _assetBundle = _loadTask ? _loadTask->AssetBundle() : _webRequestTask->AssetBundle();
    if (_assetBundle) return Finish(true);
    const std::string reason = _loadTask ? _loadTask->Operation()->Failure() : "it is not a bundle";
    Throw(std::make_exception_ptr(UnreadableBundle(ErrorKind::Io, "Cannot open " + _path + ": " + reason)));
}

void AssetBundleAutoLoadTask::Release() {
    if (_webRequestTask) _webRequestTask->Dispose();
    if (_loadTask && !_loadTask->IsFinished()) {
        CloseWhenOpen(*_loadTask->Operation());
        _loadTask->Dispose();
    }
    if (const Ref<Bundle> bundle = TakeAssetBundle()) bundle->Close(Bundle::Loaded::Keep);
}

float AssetBundleAutoLoadTask::Progress() const {
    if (IsFaulted()) return 0;
    return _loadTask ? _loadTask->Progress() : _webRequestTask->Progress();
}

bool AssetBundleAutoLoadTask::IsDownloading() const {
    return _webRequestTask && !_webRequestTask->IsCached();
}

LoadStats AssetBundleAutoLoadTask::GetStats(bool isBackground) const {
    return {.StatusCode = _webRequestTask ? _webRequestTask->StatusCode() : 0,
            .IsDownload = IsDownloading(),
            .DownloadedBytes = _webRequestTask ? static_cast<uint64_t>(_webRequestTask->DownloadedBytes()) : 0,
            .Duration = _endTime.value_or(Clock::UtcNow()) - _startTime,
            .IsBackground = isBackground};
}

bool AssetBundleAutoLoadTask::ShouldObserveException(const std::exception_ptr& exception) const {
    return !ErrorAs<DownloadException>(exception) && !ErrorAs<UnreadableBundle>(exception) &&
           Task::ShouldObserveException(exception);
}

} // namespace AssetSystem
