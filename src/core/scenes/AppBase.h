#pragma once
#include "core/Singleton.h"
#include "core/scenes/SceneChanger.h"
#include "engine/system/Application.h"

namespace Framework {

/// The base of the application object `T`: the one manager that changes scenes, reachable from anywhere.
template <class T> class AppBase : public AutoLoadManager<T, SceneChanger> {
public:
    static RoutineHandle LoadSceneAsync(SceneChange change) { return Start(Self().ChangeScene(std::move(change))); }
    static RoutineHandle LoadSceneAdditiveAsync(AssetSystem::SceneAssetId scene) {
        return Start(Self().AddScene(std::move(scene)));
    }

    static Ref<ScreenOverlay> GetScreenOverlay() { return Self()._screenOverlay; }
    /// While set, a change of scene does not finish.
    static bool ExtraLoading() { return Self()._extraLoading; }
    static void SetExtraLoading(bool loading) { Self()._extraLoading = loading; }

    static void Quit(bool fadeOut) {
        if (fadeOut)
            Self().StartRoutine(Self().FadeAndQuit());
        else
            Engine::Application::Quit();
    }

private:
    static AppBase& Self() { return *AppBase::Instance(); }
    static RoutineHandle Start(RoutineOf<bool> load) { return Self().StartRoutine(Await(std::move(load))); }
    static Routine Await(RoutineOf<bool> load) { co_await std::move(load); }
};

} // namespace Framework
