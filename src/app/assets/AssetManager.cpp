/*
 * Answers requests for assets from the scenes that the engine already has, found by guid. Each
 * method first passes its own name to NOT_BUILT, then gives a result at once: the setters and the
 * download queue drop their arguments, and the load tasks come back already completed.
 */
#include "app/assets/AssetManager.h"

#include "base/NotBuilt.h"

namespace AssetSystem {

AssetsDataId AssetsDataId::LoadFromResources() {
    NOT_BUILT("AssetsDataId::LoadFromResources");
    return {};
}

std::string AssetsDataId::ToString() const {
    NOT_BUILT("AssetsDataId::ToString");
    return _hash;
}

std::shared_ptr<Framework::SceneLoadTask> AssetManager::BundlesLoadTask::LoadSceneTask(const SceneAssetId& scene,
                                                                                       Engine::LoadMode mode) {
    NOT_BUILT("AssetManager::BundlesLoadTask::LoadSceneTask");
    // Null when the engine has no scene of that guid, so a caller has to test the task before
    // using it.
    return Engine::Scenes::Exists(scene.Guid()) ? std::make_shared<Framework::SceneLoadTask>(scene.Guid(), mode)
                                                : nullptr;
}

void AssetManager::SetRepositoryProvider(std::function<std::string()>) {
    NOT_BUILT("AssetManager::SetRepositoryProvider");
}

void AssetManager::SetAllowBackgroundDownloads(bool) {
    NOT_BUILT("AssetManager::SetAllowBackgroundDownloads");
}

void AssetManager::QueueBackgroundDownload(const std::vector<AssetId>&) {
    NOT_BUILT("AssetManager::QueueBackgroundDownload");
}

Framework::TaskPtr AssetManager::LoadAssetsDataTask(const AssetsDataId&) {
    NOT_BUILT("AssetManager::LoadAssetsDataTask");
    return Framework::ActionTask::Completed();
}

std::shared_ptr<AssetManager::BundlesLoadTask> AssetManager::LoadBundlesTask(const std::vector<AssetId>&) {
    NOT_BUILT("AssetManager::LoadBundlesTask");
    const auto task = std::make_shared<BundlesLoadTask>();
    // Completed before it is handed out, so whoever waits for the task has nothing to wait for.
    task->Complete();
    return task;
}

bool AssetManager::AreAssetIdsAvailable(const std::vector<AssetId>& ids) {
    NOT_BUILT("AssetManager::AreAssetIdsAvailable");
    // An empty id counts as available, and so does an empty list.
    return std::ranges::all_of(ids,
                               [](const AssetId& id) { return id.IsEmpty() || Engine::Scenes::Exists(id.Guid()); });
}

} // namespace AssetSystem
