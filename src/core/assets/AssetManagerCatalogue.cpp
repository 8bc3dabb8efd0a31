/*
 * Switches the manager to another asset catalogue and merges its bundles into those already known.
 * A switch is one coroutine: it loads the catalogue's own bundle, refuses it if a bundle in use
 * would change, then merges, restarts the affected load tasks and resolves the background queue
 * again. The check comes before the first change to the bundle list, so a refused switch leaves
 * that list as it was. Dependencies are stored as positions in this list, so a new version of a
 * bundle takes the place of the old one.
 */
#include "core/assets/AssetManager.h"

#include "base/Log.h"
#include "base/ScopeExit.h"
#include "core/assets/AssetBundleState.h"
#include "core/tasks/RoutineTask.h"
#include "engine/assets/BundleCache.h"
#include "platform/http/WebRequest.h"

// Switching to a catalogue.

namespace AssetSystem {
namespace {

constexpr double CacheSizeFactor = 1.5;
// Added on top of the factor: with 100 MiB of cacheable bundles the limit is 100 * 1.5 + 16 = 166
// MiB.
constexpr int64_t MinimumCacheSize = 16 << 20;
constexpr int Nowhere = -1;

} // namespace

Framework::TaskPtr AssetManager::LoadAssetsDataTask(const AssetsDataId& id) {
    AssetManager& manager = *Instance();
    if (!IsLoadingAssetsData())
        return manager._assetsDataLoadTask = Framework::StartTask(manager, manager.DoLoadAssetsData(id));

    // A request during a switch is not queued, not even for the same id: the caller gets a task
    // that has already failed.
    const auto refused = std::make_shared<Framework::ActionTask>();
    refused->Throw(Error(ErrorKind::InvalidOperation, "Another loading still in progress"));
    return refused;
}

bool AssetManager::IsLoadingAssetsData() {
    const Framework::TaskPtr& change = Instance()->_assetsDataLoadTask;
    return change && !change->IsFinished();
}

// The id is taken by value because the coroutine outlives the call that started it.
Routine AssetManager::DoLoadAssetsData(AssetsDataId id) {
    if (!_assetsDataIds.empty() && _assetsDataIds.front() == id) co_return;
    while (UsesCache() && !Platform::DownloadCache().IsReady()) co_await NextFrame{};

    const bool isStreaming = IsStreamingAssetBundle(AssetsDataId::AssetBundleName, id.Hash());
    const std::string path = GetAssetBundlePath(isStreaming, id.AssetBundleFileName());
    Log::Info("Start Load Assets Data: {}", path);
    const auto load = AssetBundleAutoLoadTask::Start(path, id.GetHash128(), id.Crc());
    co_await load;
    if (load->IsFaulted()) {
        ReportAssetsData(id, *load);
        load->Rethrow();
    }

    const Ref<Engine::Bundle> bundle = load->TakeAssetBundle();
    // Runs on the throws below as well. The catalogue lives on in `_assetsDataIdMap`, so closing
    // the bundle must keep what was loaded from it.
    const ScopeExit close{[bundle] { bundle->Close(Engine::Bundle::Loaded::Keep); }};
    const Ref<AssetsData> catalogue = bundle->Load(AssetsData::DefaultName).As<AssetsData>();
    if (!catalogue) throw Error(ErrorKind::InvalidOperation, "Assets Data Bundle invalid");
    if (ReplacesBundleInUse(*catalogue))
        throw Error(ErrorKind::InvalidOperation, "Load failed, can't unload some in-use bundles");

    MergeCatalogue(*catalogue);
    RestartTasksOfReplacedBundles();
    UpdateBackgroundDownloadAssetBundlesStates();
    if (UsesCache())
        Platform::DownloadCache().SetSizeLimit(
            static_cast<int64_t>(static_cast<double>(_totalCacheableSize) * CacheSizeFactor) + MinimumCacheSize);

    // Until the first id is entered here, `OnFrame` serves no task.
    _assetsDataIds.insert(_assetsDataIds.begin(), id);
    _assetsDataIdMap[id.Hash()] = catalogue;
    Log::Info("Loaded Assets Data: {}", id.ToString());
    ReportAssetsData(id, *load);
}

bool AssetManager::IsStreamingAssetBundle(std::string_view name, std::string_view hash) const {
    return _buildAssetsData && _buildAssetsData->IsStreamingAssetBundle(name, hash);
}

int AssetManager::PositionOf(const std::string& bundleName) const {
    const auto found = std::ranges::find(_assetBundlesStates, bundleName, &AssetBundleState::Name);
    return found == _assetBundlesStates.end() ? Nowhere : static_cast<int>(found - _assetBundlesStates.begin());
}

// Only a bundle that is open and listed by a live task blocks the switch, and a finished task
// counts while it is held. A bundle not yet loaded may be replaced;
// `RestartTasksOfReplacedBundles` then sees to its unfinished tasks.
bool AssetManager::ReplacesBundleInUse(const AssetsData& catalogue) const {
    for (const auto& task : LiveTasks())
        for (const State& bundle : task->_bundles)
            for (const AssetsData::AssetBundleInfo& info : catalogue.assetBundlesInfos)
                if (bundle->IsLoaded() && info.name == bundle->Name() && info.hash != bundle->Info().hash) return true;
    return false;
}

void AssetManager::MergeCatalogue(const AssetsData& catalogue) {
    BundleList added;
    for (const AssetsData::AssetBundleInfo& info : catalogue.assetBundlesInfos) {
        const int known = PositionOf(info.name);
        if (known == Nowhere || _assetBundlesStates[known]->Hash() != Hash128::Parse(info.hash))
            added.push_back(AddBundle(info));
    }
    // A second pass, since a dependency may stand later in the catalogue than the bundle that
    // names it. Positions are translated by name: if catalogue position 2 is a bundle that sits at
    // 7 in `_assetBundlesStates`, 7 is stored.
    for (const State& bundle : added)
        for (const int position : bundle->Info().dependenciesIndexes)
            bundle->DependenciesIndexes.push_back(PositionOf(catalogue.assetBundlesInfos.at(position).name));
}

AssetManager::State AssetManager::AddBundle(const AssetsData::AssetBundleInfo& info) {
    const auto bundle = std::make_shared<AssetBundleState>(info, IsStreamingAssetBundle(info.name, info.hash));
    if (const int known = PositionOf(info.name); known == Nowhere)
        _assetBundlesStates.push_back(bundle);
    else
        ForgetBundle(std::exchange(_assetBundlesStates[known], bundle));

    if (!bundle->IsStreaming()) {
        if (bundle->IsCached()) Platform::DownloadCache().MarkUsed(bundle->FileName(), bundle->Hash());
        _totalCacheableSize += bundle->Size();
    }
    MapAssets(info.assets, bundle);
    return bundle;
}

void AssetManager::ForgetBundle(const State& bundle) {
    // Compares the state object, not the name, so entries of the bundle's new version are not
    // touched.
    std::erase_if(_assetIdToPathMap, [&](const auto& entry) { return entry.second.Bundle == bundle; });
    bundle->Unload();
    if (!bundle->IsStreaming()) _totalCacheableSize -= bundle->Size();
}

void AssetManager::RestartTasksOfReplacedBundles() {
    const auto isReplaced = [this](const State& bundle) {
        return std::ranges::count(_assetBundlesStates, bundle) == 0;
    };
    for (const auto& task : LiveTasks())
        if (!task->IsFinished() && std::ranges::any_of(task->_bundles, isReplaced)) InitializeLoadBundleTask(*task);
}

} // namespace AssetSystem
