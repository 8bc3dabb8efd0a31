/*
 * Presents the engine's scene, bundle and asset loads as tasks. SetOperation either finishes the
 * task at once or registers it with the updater, and Update then checks whether the operation is
 * done. The asset loads wrap a function that returns a list, so that one asset, an asset with its
 * sub-assets and a whole bundle share one task type.
 */
#include "core/tasks/OperationTasks.h"

using namespace Engine;

namespace Framework {

void AsyncOperationTask::SetOperation(std::shared_ptr<Engine::Operation> operation) {
    _operation = std::move(operation);
    // An operation that is already done needs no polling, so its task is never registered.
    if (Require(_operation).IsDone())
        Finish(true);
    else
        TaskUpdater::Register(*this);
}

// Gives true while there is still something to wait for. A task that was finished by other means
// gives false even if its operation is still running, and is not finished a second time.
bool AsyncOperationTask::Update() {
    if (!_operation->IsDone()) return !IsFinished();
    if (!IsFinished()) Finish(true);
    return false;
}

SceneLoadTask::SceneLoadTask(std::string_view sceneName, LoadMode mode) {
    // For an unknown name no operation is set, so the accessors below must cope without one.
    if (Scenes::Exists(sceneName))
        SetOperation(Scenes::Load(sceneName, mode));
    else
        Throw(std::make_exception_ptr(Error(ErrorKind::KeyNotFound, "No scene '" + std::string(sceneName) + "'")));
}

// The index becomes a name first, so both constructors share the check for a missing scene.
SceneLoadTask::SceneLoadTask(int buildIndex, LoadMode mode) : SceneLoadTask(Scenes::NameAt(buildIndex), mode) {}

bool SceneLoadTask::AllowSceneActivation() const {
    // Without an operation nothing is held back, so the answer is true. The cast is unchecked and
    // relies on the operation being a SceneLoad.
    return !Operation() || static_cast<SceneLoad&>(*Operation()).AllowSceneActivation();
}

void SceneLoadTask::SetAllowSceneActivation(bool allow) {
    if (Operation()) static_cast<SceneLoad&>(*Operation()).SetAllowSceneActivation(allow);
}

std::shared_ptr<AssetBundleLoadTask> AssetBundleLoadTask::FromFile(std::filesystem::path file, uint32_t crc) {
    return std::make_shared<AssetBundleLoadTask>(Bundle::OpenAsync(std::move(file), crc));
}

std::shared_ptr<AssetBundleLoadTask> AssetBundleLoadTask::FromMemory(std::string bytes, uint32_t crc) {
    return std::make_shared<AssetBundleLoadTask>(Bundle::OpenBytesAsync(std::move(bytes), crc));
}

Ref<Object> AssetBundleLoadAssetTask::GetAsset() const {
    const Assets assets = AllAssets();
    // The list is empty when LoadAssetTask finds no asset of that name.
    return assets.empty() ? nullptr : assets.front();
}

namespace AssetBundleTasksExtensions {
namespace {

using Assets = AssetBundleLoadAssetTask::Assets;

std::shared_ptr<AssetBundleLoadAssetTask> Load(std::function<Assets()> load) {
    return std::make_shared<AssetBundleLoadAssetTask>(StartOperation(std::move(load)));
}

} // namespace

std::shared_ptr<AssetBundleLoadAssetTask> LoadAssetTask(Ref<Bundle> bundle, const std::string& name) {
    // The lambda holds copies of the bundle reference and the name, so it does not depend on the
    // caller's variables when it runs.
    return Load([=] { return bundle->Contains(name) ? Assets{bundle->Load(name)} : Assets{}; });
}

std::shared_ptr<AssetBundleLoadAssetTask> LoadAssetWithSubAssetsTask(Ref<Bundle> bundle, const std::string& name) {
    return Load([=] { return bundle->LoadWithSubAssets(name); });
}

std::shared_ptr<AssetBundleLoadAssetTask> LoadAllAssetsTask(Ref<Bundle> bundle) {
    return Load([=] { return bundle->LoadAll(); });
}

} // namespace AssetBundleTasksExtensions
} // namespace Framework
