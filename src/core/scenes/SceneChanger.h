#pragma once
#include "core/assets/AssetId.h"
#include "engine/scene/Component.h"

namespace Framework {

class SceneLoadTask;
class ScreenOverlay;

struct SceneChange {
    AssetSystem::SceneAssetId scene;
    /// Called once the scene has loaded. With it, the loading indicator shows during the change.
    std::function<void()> loaded;
    /// Gets each new progress value, then 1.
    std::function<void(float)> progress;
    /// Passes through the empty scene.
    bool unloadCurrentFirst = false;
    bool fadeOut = true;
    /// Seconds for which the screen stays black once the scene is ready.
    float fadeOutDelay = 0;
    bool fadeIn = true;
};

/// Changes scenes: their bundles first, then the scene itself, behind a fade and the loading indicator.
/// A change that fails, or is stopped, leaves the screen clear.
class SceneChanger : public Engine::Component {
    ENGINE_COMPONENT(SceneChanger)

public:
    /// These give false, having logged why, when the scene could not be loaded.
    RoutineOf<bool> ChangeScene(SceneChange change);
    RoutineOf<bool> AddScene(AssetSystem::SceneAssetId scene);

    bool ChangingScene() const { return _changingScene; }
    bool ShowLoadingIndicator() const;
    void SetShowLoadingIndicator(bool show);
    /// Turns the screen black now, and fades in once no scene is being added.
    void InitialFadeFromBlack();

protected:
    Routine FadeAndQuit();

    Ref<ScreenOverlay> _screenOverlay;
    bool _extraLoading = false;

private:
    Routine LeaveCurrentScene(SceneChange change);
    Routine FollowLoad(SceneChange change, std::shared_ptr<SceneLoadTask> load);
    void BeginBusyPhase(bool showIndicator);
    void ClearScreen();
    Routine FadeInAfter(float seconds);
    Routine FadeInWhenLoaded();

    std::string _emptySceneName = "EmptyScene";
    Ref<Engine::SceneObject> _loadingIndicator;
    bool _changingScene = false;
    int _additiveScenesLoading = 0;
};

} // namespace Framework
