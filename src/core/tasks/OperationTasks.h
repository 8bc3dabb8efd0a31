#pragma once
#include "core/tasks/Task.h"
#include "core/tasks/TaskUpdater.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Scenes.h"

// The engine's loads as tasks. They complete when the operation is done, with an empty result if it failed.
// Cancelling one leaves the operation running.

namespace Framework {

class AsyncOperationTask : public Task, public IUpdatableTask {
public:
    /// For a subclass that starts its operation later.
    AsyncOperationTask() = default;
    explicit AsyncOperationTask(std::shared_ptr<Engine::Operation> operation) { SetOperation(std::move(operation)); }

    const std::shared_ptr<Engine::Operation>& Operation() const { return _operation; }
    virtual float Progress() const { return _operation ? _operation->Progress() : 0; }
    bool Update() override;

protected:
    /// Completes the task at once when the operation is already done.
    void SetOperation(std::shared_ptr<Engine::Operation> operation);

    template <class T> T ResultOf() const {
        const auto* typed = dynamic_cast<Engine::OperationOf<T>*>(_operation.get());
        return typed ? typed->result : T{};
    }

private:
    std::shared_ptr<Engine::Operation> _operation;
};

/// Faulted from the start when there is no such scene.
class SceneLoadTask : public AsyncOperationTask {
public:
    explicit SceneLoadTask(std::string_view sceneName, Engine::LoadMode mode = Engine::LoadMode::Single);
    explicit SceneLoadTask(int buildIndex, Engine::LoadMode mode = Engine::LoadMode::Single);

    /// While false, the load stops at `Engine::SceneLoad::HeldProgress`.
    bool AllowSceneActivation() const;
    void SetAllowSceneActivation(bool allow);
};

class AssetBundleLoadTask : public AsyncOperationTask {
public:
    using AsyncOperationTask::AsyncOperationTask;
    static std::shared_ptr<AssetBundleLoadTask> FromFile(std::filesystem::path file, uint32_t crc = 0);
    static std::shared_ptr<AssetBundleLoadTask> FromMemory(std::string bytes, uint32_t crc = 0);

    Ref<Engine::Bundle> AssetBundle() const { return ResultOf<Ref<Engine::Bundle>>(); }
};

class AssetLoadTask : public AsyncOperationTask {
public:
    using AsyncOperationTask::AsyncOperationTask;

    virtual Ref<Engine::Object> GetAsset() const = 0;
    /// Empty when the asset is not a `TAsset`, nor a template whose root carries one.
    template <class TAsset = Engine::Object> Ref<TAsset> Asset() const {
        return Engine::Resources::AssetAs<TAsset>(GetAsset());
    }
};

class ResourceLoadTask : public AssetLoadTask {
public:
    explicit ResourceLoadTask(std::string path) : AssetLoadTask(Engine::Resources::LoadAsync(std::move(path))) {}

    Ref<Engine::Object> GetAsset() const override { return ResultOf<Ref<Engine::Object>>(); }
};

class AssetBundleLoadAssetTask : public AssetLoadTask {
public:
    using Assets = std::vector<Ref<Engine::Object>>;
    using AssetLoadTask::AssetLoadTask;

    /// The first of `AllAssets`.
    Ref<Engine::Object> GetAsset() const override;
    Assets AllAssets() const { return ResultOf<Assets>(); }
    /// Those of that type.
    template <class TAsset> std::vector<Ref<TAsset>> AllAssetsCast() const {
        std::vector<Ref<TAsset>> assets;
        for (const Ref<Engine::Object> asset : AllAssets())
            if (const Ref<TAsset> typed = Engine::Resources::AssetAs<TAsset>(asset)) assets.push_back(typed);
        return assets;
    }
};

namespace AssetBundleTasksExtensions {

std::shared_ptr<AssetBundleLoadAssetTask> LoadAssetTask(Ref<Engine::Bundle> bundle, const std::string& name);
std::shared_ptr<AssetBundleLoadAssetTask> LoadAssetWithSubAssetsTask(Ref<Engine::Bundle> bundle,
                                                                     const std::string& name);
std::shared_ptr<AssetBundleLoadAssetTask> LoadAllAssetsTask(Ref<Engine::Bundle> bundle);

} // namespace AssetBundleTasksExtensions
} // namespace Framework
