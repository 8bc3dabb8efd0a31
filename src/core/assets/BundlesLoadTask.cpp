/*
 * Hands out assets and scenes from the bundles that a load task lists, and tracks how much of them
 * is available. Each request first resolves its id through the manager, and yields nothing if the
 * id is unknown or its bundle is not open. An asset without a bundle comes from the package's
 * resources instead. Asynchronous loads from a bundle hold the task that made them, which keeps
 * the bundle listed as in use until they are released.
 */
#include "core/assets/BundlesLoadTask.h"

#include "base/Format.h"
#include "base/Text.h"
#include "core/assets/AssetBundleState.h"
#include "core/assets/AssetManager.h"

using namespace Engine;
using namespace Framework;

namespace AssetSystem {
namespace {

using Assets = AssetBundleLoadAssetTask::Assets;

/// Each object, followed by its direct children if it is a template.
Assets EnumSubAssets(const Assets& objects) {
    Assets all;
    // The order matters, as an index counts through this list. A template with children A and B,
    // followed by an object C, gives template, A, B, C, so index 2 is B. Grandchildren are not
    // listed.
    for (const Ref<Object> object : objects) {
        all.push_back(object);
        if (const Ref<SceneObject> root = object.As<SceneObject>())
            for (SceneObject* child : root->ChildList()) all.emplace_back(*child);
    }
    return all;
}

Ref<Object> GetSubAssetByFileIdIndex(const Assets& objects, int index) {
    const Assets all = EnumSubAssets(objects);
    // An index past the end gives null.
    return index < std::ssize(all) ? all[index] : nullptr;
}

Assets ReadFromBundle(const AssetPath& path) {
    Bundle& bundle = *path.Bundle->AssetBundle();
    // Index 0 is the main asset, so its sub-assets need not be loaded.
    return path.FileIdIndex == 0 ? Assets{bundle.Load(path.AssetName)} : bundle.LoadWithSubAssets(path.AssetName);
}

class AssetLoadTaskInternal final : public AssetBundleLoadAssetTask {
public:
    AssetLoadTaskInternal(TaskPtr owner, const AssetPath& path)
        : AssetBundleLoadAssetTask(StartOperation<Assets>([path] { return ReadFromBundle(path); })),
          _owner(std::move(owner)),
          _fileIdIndex(path.FileIdIndex) {}

    Ref<Object> GetAsset() const override { return GetSubAssetByFileIdIndex(AllAssets(), _fileIdIndex); }

private:
    // The manager holds load tasks only weakly. Without this reference the caller could drop the
    // last one during the load, and the bundle could be unloaded under it.
    TaskPtr _owner;
    int _fileIdIndex;
};

class SceneLoadTaskInternal final : public SceneLoadTask {
public:
    SceneLoadTaskInternal(TaskPtr owner, std::string_view name, LoadMode mode)
        : SceneLoadTask(name, mode), _owner(std::move(owner)) {}

private:
    TaskPtr _owner;
};

/// Nothing unless the asset can be loaded now.
std::optional<AssetPath> LoadablePath(const AssetId& id) {
    std::optional<AssetPath> path = AssetManager::Instance()->GetAssetPath(id);
    // No bundle means that the asset is in the package, which needs no loading beforehand.
    return path && (!path->Bundle || path->Bundle->IsLoaded()) ? path : std::nullopt;
}

std::string SceneName(const AssetPath& path) {
    // In a bundle, a scene is listed by its path: "Scenes/Arena.scene" becomes "Arena". A packaged
    // scene's name is used as it stands.
    return path.Bundle ? std::filesystem::path(path.AssetName).stem().string() : path.AssetName;
}

} // namespace

float BundlesLoadTask::Progress() const {
    // With nothing to download the task counts as complete, which also avoids a division by zero.
    // 3 of 12 bytes give 0.25.
    return DownloadSize() <= 0 ? 1 : static_cast<float>(DownloadedBytes()) / static_cast<float>(DownloadSize());
}

std::string BundlesLoadTask::ToString() const {
    std::vector<std::string> ids, names;
    for (const AssetId& id : _assetIds) ids.push_back(id.ToString());
    for (const auto& bundle : _bundles) names.push_back(bundle->Name());
    return Format("{0} [AssetIds=[{1}], Bundles=[{2}]]", "AssetSystem.BundlesLoadTask", Text::Join(ids, ", "),
                  Text::Join(names, ", "));
}

void BundlesLoadTask::Fail(ErrorKind kind, const std::string& message) {
    Throw(std::make_exception_ptr(Error(kind, message)));
}

void BundlesLoadTask::Begin(BundleList bundles) {
    _availableSize = _totalSize = 0;
    for (const auto& bundle : bundles) {
        _availableSize += bundle->AvailableSize();
        _totalSize += bundle->Size();
    }
    // The starting point, which `ServeTask` leaves alone while it updates `_availableSize`. Of two
    // bundles of 10 and 20 bytes with the first available, it is 10 and the total 30.
    _initialAvailableSize = _availableSize;
    // Also true for an empty list, so a task without bundles finishes at once.
    if (std::ranges::all_of(bundles, &AssetBundleState::IsLoaded)) Finish(true);
    _bundles = std::move(bundles);
}

void BundlesLoadTask::RefusePackagedSubAsset(const AssetPath& path) {
    if (path.FileIdIndex != 0) Fail(ErrorKind::NotSupported, "Resources doesn't support sub assets");
}

Ref<Object> BundlesLoadTask::LoadAsset(const AssetId& id) {
    const std::optional<AssetPath> path = LoadablePath(id);
    if (!path) return nullptr;
    if (path->Bundle) return GetSubAssetByFileIdIndex(ReadFromBundle(*path), path->FileIdIndex);
    RefusePackagedSubAsset(*path);
    return Resources::Load(path->AssetName);
}

std::shared_ptr<AssetLoadTask> BundlesLoadTask::LoadAssetTask(const AssetId& id) {
    const std::optional<AssetPath> path = LoadablePath(id);
    if (!path) return nullptr;
    if (path->Bundle) return std::make_shared<AssetLoadTaskInternal>(shared_from_this(), *path);
    RefusePackagedSubAsset(*path);
    return std::make_shared<ResourceLoadTask>(path->AssetName);
}

void BundlesLoadTask::LoadScene(const SceneAssetId& scene, LoadMode mode) {
    // Does nothing when the scene can't be loaded now; `LoadSceneTask` returns null in that case.
    if (const std::optional<AssetPath> path = LoadablePath(scene)) Scenes::LoadNow(SceneName(*path), mode);
}

std::shared_ptr<SceneLoadTask> BundlesLoadTask::LoadSceneTask(const SceneAssetId& scene, LoadMode mode) {
    const std::optional<AssetPath> path = LoadablePath(scene);
    return path ? std::make_shared<SceneLoadTaskInternal>(shared_from_this(), SceneName(*path), mode) : nullptr;
}

} // namespace AssetSystem
