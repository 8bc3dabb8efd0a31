/*
 * Drives the loading of bundles once per frame. `OnFrame` first serves the live load tasks, which
 * start and collect their bundles and count those that wait for a connection. Background downloads
 * run only if that count is zero and the network is a local one; otherwise running ones are
 * cancelled to make room. The set of bundles listed by tasks is rebuilt on the way, and the later
 * steps use it to leave those bundles alone, so the tasks must be served first.
 */
#include "core/assets/AssetManager.h"

#include "base/Log.h"
#include "core/assets/AssetBundleState.h"
#include "core/services/Monitor.h"
#include "engine/scene/Time.h"

#include <ranges>

// The work of each frame: starting, collecting and cancelling loads, and reporting how they went.

namespace AssetSystem {
namespace {

constexpr int MaxConnections = 2;
/// In real seconds.
constexpr float InternetReachabilityCheckTime = 5;
constexpr float BackgroundDownloadErrorRetryWait = 60;

void LogMonitorEvent(const char* event, Vexlo::Parameters parameters, const LoadStats& stats) {
    parameters.Set("statusCode", stats.StatusCode);
    parameters.Set("duration", static_cast<int>(stats.Duration.TotalMilliseconds()));
    parameters.Set("contentLength", stats.DownloadedBytes);
    parameters.Set("isBackground", stats.IsBackground);
    Vexlo::Modules::Monitor("AssetManager").LogEvent(event, parameters);
}

// A time of 0 means no failure on record. After a failure at second 100, the bundle is passed over
// until second 160.
bool FailedRecently(const AssetBundleState& bundle) {
    return bundle.LastBackgroundErrorTime > 0 &&
           Engine::Time::RealNow() - bundle.LastBackgroundErrorTime < BackgroundDownloadErrorRetryWait;
}

} // namespace

void AssetManager::SetAllowBackgroundDownloads(bool allow) {
    if (IsValid()) Instance()->_allowBackgroundDownloads = allow;
}

void AssetManager::QueueBackgroundDownload(const std::vector<AssetId>& ids) {
    if (!IsValid()) return;
    Instance()->_backgroundDownloadAssetIds.AddRange(ids);
    Instance()->UpdateBackgroundDownloadAssetBundlesStates();
}

void AssetManager::OnFrame() {
    RemoveDisposedBundlesLoadTasks();
    if (_assetsDataIds.empty()) return;

    _loadTasksAssetBundlesStates.clear();
    int waiting = 0;
    // By position: a task's continuation may register another.
    for (size_t i = 0; i < _loadTasks.size(); ++i)
        if (const auto task = _loadTasks[i].lock(); task && !task->IsDisposed() && !task->IsFaulted())
            waiting += ServeTask(*task);

    // With waiting tasks, one background download at most is given up for each waiting bundle.
    // Without permission or a local network the limit is the length of the whole list, so none is
    // left running.
    const bool background = _allowBackgroundDownloads && InternetReachability() == Reachability::LocalArea;
    if (background && waiting == 0)
        DownloadInBackground();
    else
        CancelBackgroundDownloads(background ? waiting : _backgroundDownloadAssetBundlesStates.Count());
    // Comes last, because it treats a bundle found in neither the task set nor the background list
    // as unused.
    ReleaseUnusedBundles();
}

/// Returns how many of its bundles wait for a connection.
int AssetManager::ServeTask(BundlesLoadTask& task) {
    int waiting = 0;
    int64_t availableSize = 0;
    bool complete = true;
    for (const State& bundle : task._bundles) {
        availableSize += bundle->AvailableSize();
        // Entered even when already loaded: this keeps the bundles of a finished task from being
        // unloaded while the task is held.
        _loadTasksAssetBundlesStates.insert(bundle);
        if (bundle->IsLoaded()) continue;

        complete = false;
        if (bundle->LoadTask())
            CollectForTask(bundle, task);
        else if (!HasFreeConnection() && bundle->WillNeedDownload())
            ++waiting;
        else
            bundle->StartLoad();
    }
    task._availableSize = availableSize;
    // A bundle started or collected in this pass still leaves `complete` false, so the task
    // finishes in a later frame at the earliest.
    if (complete) task.Finish(true);
    return waiting;
}

void AssetManager::CollectForTask(const State& bundle, BundlesLoadTask& task) {
    if (!bundle->LoadTask()->IsFinished()) return;
    // Taken before the load is dropped below, because the task is failed only at the end, after
    // the report.
    const std::exception_ptr failure = bundle->LoadTask()->Exception();
    bundle->KeepLoadedBundle();
    ReportBundle(bundle);
    bundle->CancelDownload();
    if (failure) task.Throw(failure);
}

void AssetManager::DownloadInBackground() {
    // A copy: a listener may queue more.
    for (const State& bundle : BundleList(_backgroundDownloadAssetBundlesStates.Items())) {
        // A bundle that a task also lists is started and collected by `ServeTask`; handling it
        // here too would collect the same load twice.
        if (_loadTasksAssetBundlesStates.contains(bundle)) continue;
        if (bundle->LoadTask())
            CollectInBackground(bundle);
        else if (HasFreeConnection() && !FailedRecently(*bundle) && !bundle->IsAvailable())
            bundle->StartLoad();
    }
    RemoveFinishedBackgroundBundles();
}

void AssetManager::CollectInBackground(const State& bundle) {
    if (!bundle->LoadTask()->IsFinished()) return;
    // The report must precede the removal below, since `ReportBundle` tells a background load by
    // its presence in the list.
    ReportBundle(bundle);
    if (const std::exception_ptr failure = bundle->LoadTask()->Exception()) {
        // Starts the waiting time that `FailedRecently` checks. The bundle stays in the list and
        // is tried again afterwards.
        bundle->LastBackgroundErrorTime = Engine::Time::RealNow();
        Log::Warning("Error downloading background bundle: {} {}", bundle->Name(), Explain(failure));
    } else if (!bundle->IsCached()) {
        // A local repository's file never enters the cache, and would be read again in every frame.
        _backgroundDownloadAssetBundlesStates.Remove(bundle);
    }
    bundle->CancelDownload();
}

void AssetManager::CancelBackgroundDownloads(int atMost) {
    // Backwards, so that the bundles queued last lose their connection first. Downloads that a
    // task also needs are skipped and do not count towards the limit.
    for (const State& bundle : std::views::reverse(_backgroundDownloadAssetBundlesStates.Items())) {
        if (!bundle->IsDownloading() || _loadTasksAssetBundlesStates.contains(bundle)) continue;
        bundle->CancelDownload();
        if (--atMost == 0) return;
    }
}

void AssetManager::ReleaseUnusedBundles() {
    // Takes the request and clears it in one step, so one request leads to one round of unloading.
    const bool unload = std::exchange(_unloadUnusedAssetBundlesPending, false);
    for (const State& bundle : _assetBundlesStates) {
        if (_loadTasksAssetBundlesStates.contains(bundle) || _backgroundDownloadAssetBundlesStates.Contains(bundle))
            continue;
        if (bundle->IsDownloading()) bundle->CancelDownload();
        if (unload) bundle->Unload();
    }
}

void AssetManager::UpdateBackgroundDownloadAssetBundlesStates() {
    _backgroundDownloadAssetBundlesStates.Clear();
    // Worked out from the ids each time, since a new catalogue may put an asset into other
    // bundles. An unknown id adds nothing now but stays queued, and may be resolved after a later
    // switch.
    for (const AssetId& id : _backgroundDownloadAssetIds)
        _backgroundDownloadAssetBundlesStates.AddRange(BundlesOf({id}).value_or(BundleList()));
    RemoveFinishedBackgroundBundles();
    // Clears the waiting time after a failure, so queueing more assets or switching the catalogue
    // allows an immediate retry.
    for (const State& bundle : _backgroundDownloadAssetBundlesStates) bundle->LastBackgroundErrorTime = 0;
}

void AssetManager::RemoveFinishedBackgroundBundles() {
    _backgroundDownloadAssetBundlesStates.RemoveAll([](const State& bundle) { return bundle->IsAvailable(); });
}

void AssetManager::RemoveDisposedBundlesLoadTasks() {
    std::erase_if(_loadTasks, [](const auto& task) { return task.expired() || task.lock()->IsDisposed(); });
}

bool AssetManager::HasFreeConnection() const {
    // Counts downloads for tasks and in the background together, as they share the limit.
    return std::ranges::count_if(_assetBundlesStates, &AssetBundleState::IsDownloading) < MaxConnections;
}

AssetManager::Reachability AssetManager::InternetReachability() {
    const double now = Engine::Time::RealNow();
    // The platform is asked at most once per interval, and the answer is reused in between. The
    // initial time of -9999 makes the first call ask at once.
    if (now - _lastInternetReachabilityCheckTime > InternetReachabilityCheckTime) {
        _internetReachability = Engine::Application::NetworkReachability();
        _lastInternetReachabilityCheckTime = now;
    }
    return _internetReachability;
}

void AssetManager::ReportBundle(const State& bundle) const {
    const LoadStats stats = bundle->LoadTask()->GetStats(_backgroundDownloadAssetBundlesStates.Contains(bundle));
    const Vexlo::Parameters subject{{"name", bundle->Name()}};
    if (const std::exception_ptr failure = bundle->LoadTask()->Exception()) {
        AssetBundleDownloadError.Raise(bundle->Name(), stats, failure);
        LogMonitorEvent(stats.IsDownload ? "AssetBundleDownloadError" : "AssetBundleLoadError", subject, stats);
    } else {
        AssetBundleLoaded.Raise(bundle->Name(), stats);
        LogMonitorEvent(stats.IsDownload ? "AssetBundleDownloaded" : "AssetBundleLoaded", subject, stats);
    }
}

void AssetManager::ReportAssetsData(const AssetsDataId& id, const AssetBundleAutoLoadTask& load) {
    const LoadStats stats = load.GetStats(false);
    const Vexlo::Parameters subject{{"id", id.ToString()}};
    if (load.IsFaulted()) {
        AssetsDataLoadError.Raise(id, stats, load.Exception());
        LogMonitorEvent(stats.IsDownload ? "AssetsDataDownloadError" : "AssetsDataLoadError", subject, stats);
    } else {
        AssetsDataLoaded.Raise(id, stats);
        LogMonitorEvent(stats.IsDownload ? "AssetsDataDownloaded" : "AssetsDataLoaded", subject, stats);
    }
}

} // namespace AssetSystem
