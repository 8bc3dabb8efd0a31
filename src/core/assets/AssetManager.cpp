#include "core/assets/AssetManager.h"

#include "base/Fields.h"
#include "core/assets/AssetBundleState.h"
#include "engine/assets/AssetStore.h"
#include "engine/scene/FrameLoop.h"
#include "engine/system/LowMemory.h"

namespace AssetSystem {
namespace {

constexpr std::string_view UrlSchemePart = "://";

AssetManager::AssetRepositoryProvider repositoryProvider;
bool usesLocalRepository = false;

ENGINE_ON_RESET([] {
    repositoryProvider = nullptr;
    usesLocalRepository = false;
})

std::string CombineUrls(const std::string& first, const std::string& second) {
    return first + (first.ends_with('/') ? "" : "/") + second;
}

} // namespace

// The catalogues are listed so that they outlast the freeing of unused assets.
DESCRIBE(AssetManager, OPTIONAL(_assetsDataIdMap))

void AssetManager::OnCreated() {
    Manager::OnCreated();
    SetInstance(this);
    _buildAssetsData = BuildAssetsData::LoadFromResources();
    Engine::Scenes::Unloaded().Add(this, &AssetManager::RequestUnload);
    Engine::LowMemory.Add(this, &AssetManager::RequestUnload);
}

void AssetManager::OnDestroyed() {
    if (!_quitting) {
        for (const auto& task : LiveTasks()) task->Cancel();
        for (const State& bundle : _assetBundlesStates) bundle->Unload();
    }
    Manager::OnDestroyed();
}

void AssetManager::SetRepositoryProvider(AssetRepositoryProvider provider) {
    repositoryProvider = std::move(provider);
}

void AssetManager::UseLocalRepository() {
    usesLocalRepository = true;
}

bool AssetManager::UsesCache() {
    return !usesLocalRepository;
}

std::string AssetManager::BaseUrl() {
    if (usesLocalRepository) return Engine::Resources::DataFolder() / RepositoryFolder;
    return repositoryProvider ? repositoryProvider() : "";
}

std::string AssetManager::GetAssetBundlePath(bool isStreaming, const std::string& fileName) {
    if (isStreaming) return Engine::Resources::DataFolder() / StreamingFolder / fileName;
    return CombineUrls(BaseUrl(), fileName);
}

bool AssetManager::IsPathDownloadable(std::string_view path) {
    return !path.starts_with("jar:") && path.find(UrlSchemePart) != std::string_view::npos;
}

void AssetManager::MapAssets(const std::vector<AssetInfo>& assets, const State& bundle) {
    for (const AssetInfo& asset : assets)
        for (int index = 0; index < std::ssize(asset.fileIds); ++index)
            _assetIdToPathMap[AssetId(asset.guid, asset.fileIds[index])] = {bundle, asset.name, index};
}

std::optional<AssetPath> AssetManager::GetAssetPath(const AssetId& id) const {
    if (const auto found = _assetIdToPathMap.find(id); found != _assetIdToPathMap.end()) return found->second;
    // A packaged asset has no sub-assets: each has a path of its own.
    if (id.FileId() == 0 && Engine::AssetStore::PackageHolds(id.Guid())) return AssetPath{nullptr, id.Guid(), 0};
    return std::nullopt;
}

std::optional<std::string> AssetManager::GetAssetName(const AssetId& id) {
    const std::optional<AssetPath> path = IsValid() ? Instance()->GetAssetPath(id) : std::nullopt;
    return path ? std::optional(path->AssetName) : std::nullopt;
}

std::optional<BundleList> AssetManager::BundlesOf(const std::vector<AssetId>& ids) const {
    OrderedSet<State> bundles;
    for (const AssetId& id : ids) {
        const std::optional<AssetPath> path = GetAssetPath(id);
        if (!path) return std::nullopt;
        if (!path->Bundle) continue;
        for (const int position : path->Bundle->DependenciesIndexes) bundles.Add(_assetBundlesStates.at(position));
        bundles.Add(path->Bundle);
    }
    return bundles.Items();
}

bool AssetManager::AllBundlesAre(const std::vector<AssetId>& ids, bool (AssetBundleState::*condition)() const) {
    const auto bundles = IsValid() ? Instance()->BundlesOf(ids) : std::nullopt;
    return bundles && std::ranges::all_of(*bundles, condition);
}

bool AssetManager::AreAssetIdsLoaded(const std::vector<AssetId>& ids) {
    return AllBundlesAre(ids, &AssetBundleState::IsLoaded);
}

bool AssetManager::AreAssetIdsAvailable(const std::vector<AssetId>& ids) {
    return AllBundlesAre(ids, &AssetBundleState::IsAvailable);
}

std::shared_ptr<BundlesLoadTask> AssetManager::LoadBundlesTask(const std::vector<AssetId>& ids) {
    const auto task = std::make_shared<BundlesLoadTask>(ids);
    if (!IsValid()) {
        task->Fail(ErrorKind::InvalidOperation, "Not ready");
        return task;
    }
    Instance()->InitializeLoadBundleTask(*task);
    Instance()->_loadTasks.push_back(task);
    return task;
}

void AssetManager::InitializeLoadBundleTask(BundlesLoadTask& task) const {
    if (auto bundles = BundlesOf(task._assetIds))
        task.Begin(std::move(*bundles));
    else
        task.Fail(ErrorKind::Argument, "Invalid Assets Ids");
}

std::vector<std::shared_ptr<BundlesLoadTask>> AssetManager::LiveTasks() const {
    std::vector<std::shared_ptr<BundlesLoadTask>> live;
    for (const auto& registered : _loadTasks)
        if (const auto task = registered.lock(); task && !task->IsDisposed()) live.push_back(task);
    return live;
}

} // namespace AssetSystem
