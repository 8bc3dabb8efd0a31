#include "core/scenes/SceneChanger.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "base/ScopeExit.h"
#include "core/assets/AssetManager.h"
#include "core/scenes/ScreenOverlay.h"
#include "core/tasks/OperationTasks.h"
#include "engine/system/Application.h"

using namespace Engine;
using AssetSystem::AssetManager;
using Resources::LoadingPriority;

namespace Framework {
namespace {

/// Logs why a load has failed, if it has.
bool Failed(const std::shared_ptr<SceneLoadTask>& load, const AssetSystem::SceneAssetId& scene) {
    std::string reason = load ? load->ErrorMessage() : "no such scene";
    if (reason.empty() && load->Operation()) reason = load->Operation()->Failure();
    if (!reason.empty()) Log::Warning("Scene load faulted: {}: {}", scene.Guid(), reason);
    return !reason.empty();
}

} // namespace

DESCRIBE(SceneChanger, FIELDS(_emptySceneName, _screenOverlay, _loadingIndicator))

bool SceneChanger::ShowLoadingIndicator() const {
    return _loadingIndicator->ActiveInHierarchy();
}

void SceneChanger::SetShowLoadingIndicator(bool show) {
    _loadingIndicator->SetActive(show);
}

RoutineOf<bool> SceneChanger::ChangeScene(SceneChange change) {
    const auto bundles = AssetManager::LoadBundlesTask({change.scene});
    co_await bundles;
    if (bundles->IsFaulted()) {
        Log::Warning("Scene bundles load faulted: {}", Explain(bundles->Exception()));
        co_return false;
    }

    bool succeeded = false;
    const ScopeExit restore{[&, priority = Resources::GetLoadingPriority()] {
        Resources::SetLoadingPriority(priority);
        _changingScene = false;
        if (!succeeded) ClearScreen();
        bundles->Dispose();
    }};
    _changingScene = true;
    Resources::SetLoadingPriority(LoadingPriority::BelowNormal);
    co_await LeaveCurrentScene(change);

    const auto load = bundles->LoadSceneTask(change.scene, LoadMode::Single);
    if (load) co_await FollowLoad(change, load);
    if (Failed(load, change.scene)) co_return false;

    co_await Resources::UnloadUnused();
    co_await NextFrame{};
    co_await Until{[this] { return _additiveScenesLoading == 0 && !_extraLoading; }};
    if (change.progress) change.progress(1);
    co_await NextFrame{};
    // On the overlay, so that it outlasts this component's routines and yields to a later fade.
    if (change.fadeIn) _screenOverlay->StartRoutine(FadeInAfter(change.fadeOutDelay));
    succeeded = true;
    co_return true;
}

Routine SceneChanger::LeaveCurrentScene(SceneChange change) {
    if (change.fadeOut) co_await _screenOverlay->FadeToBlack();
    BeginBusyPhase(change.unloadCurrentFirst || change.loaded);
    if (!change.unloadCurrentFirst) co_return;

    _screenOverlay->SetColor(Color::Black);
    Scenes::LoadNow(_emptySceneName);
    co_await NextFrame{};
}

Routine SceneChanger::FollowLoad(SceneChange change, std::shared_ptr<SceneLoadTask> load) {
    const Subscription onLoaded = Scenes::Loaded().Add(this, [&](Ref<Scene>, LoadMode mode) {
        if (mode == LoadMode::Single && change.loaded) change.loaded();
    });
    const ScopeExit release{[&] {
        Scenes::Loaded().Remove(onLoaded);
        load->SetAllowSceneActivation(true); // a load left on hold would block every later one
    }};

    load->SetAllowSceneActivation(false);
    for (float reported = 0; !load->IsFinished(); co_await NextFrame{}) {
        if (!Math::Approximately(load->Progress(), reported)) {
            reported = load->Progress();
            if (change.progress) change.progress(reported);
        }
        if (load->Progress() >= SceneLoad::HeldProgress) break;
    }
    BeginBusyPhase(change.loaded != nullptr);
    if (change.fadeIn) _screenOverlay->SetColor(Color::Black);
    load->SetAllowSceneActivation(true);
    co_await load;
}

void SceneChanger::BeginBusyPhase(bool showIndicator) {
    SetShowLoadingIndicator(showIndicator);
    Resources::SetLoadingPriority(LoadingPriority::High);
}

void SceneChanger::ClearScreen() {
    if (_screenOverlay) _screenOverlay->Clear();
    if (_loadingIndicator) SetShowLoadingIndicator(false);
}

Routine SceneChanger::FadeInAfter(float seconds) {
    if (seconds > 0) co_await Seconds{seconds};
    SetShowLoadingIndicator(false);
    _screenOverlay->FadeFromBlack();
}

RoutineOf<bool> SceneChanger::AddScene(AssetSystem::SceneAssetId scene) {
    ++_additiveScenesLoading;
    const ScopeExit done{[this] { --_additiveScenesLoading; }};

    const auto bundles = AssetManager::LoadBundlesTask({scene});
    co_await bundles;
    if (bundles->IsFaulted()) {
        Log::Warning("Scene load faulted: {}", Explain(bundles->Exception()));
        co_return false;
    }
    const auto load = bundles->LoadSceneTask(scene, LoadMode::Additive);
    co_await load;
    bundles->Dispose();
    co_return !Failed(load, scene);
}

void SceneChanger::InitialFadeFromBlack() {
    _screenOverlay->SetColor(Color::Black);
    StartRoutine(FadeInWhenLoaded());
}

Routine SceneChanger::FadeInWhenLoaded() {
    co_await NextFrame{};
    co_await Until{[this] { return _additiveScenesLoading == 0; }};
    _screenOverlay->FadeFromBlack();
}

Routine SceneChanger::FadeAndQuit() {
    co_await _screenOverlay->FadeToBlack();
    Application::Quit();
}

} // namespace Framework
