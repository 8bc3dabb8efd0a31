#pragma once
#include "core/UniqueId.h"
#include "engine/scene/Component.h"

class IapProcessing;
namespace Engine {
class Label;
class Slider;
} // namespace Engine

/// The application's overlay: the splash, the progress of the login, and the panels for trouble with the connection.
class AppUI final : public Engine::Component {
    ENGINE_COMPONENT(AppUI)

public:
    Event<> OnUpdateClicked;

    /// The splash, from the start until the menu or a match begins.
    Engine::SceneObject& Loading() const { return *_loading; }
    /// What the splash shows of the login.
    Engine::SceneObject& LoadingGroup() const { return *_loadingGroup; }
    Engine::SceneObject& UpdatePopup() const { return *_updatePopup; }
    /// Shown during maintenance.
    Engine::SceneObject& RetryPopup() const { return *_retryUI; }
    Ref<IapProcessing> ProcessingIndicator() const { return _processingIndicator; }

    void ShowConnectionError(bool show) { _connectionError->SetActive(show); }
    /// The indicator that covers the menu while the client logs in again.
    void ShowConnecting(bool show) { _connectingUI->SetActive(show); }
    /// From 0 to 1. With `fade` the screen behind the indicator is dimmed.
    void SetConnectionProgress(float progress, bool fade);
    /// Shows just enough of the token for support to find the account.
    void SetUserToken(const UniqueId& token);
    /// Lets go of the splash's pictures.
    void UnloadSplash();

    void UpdateClicked() { OnUpdateClicked.Raise(); }

private:
    Ref<Engine::SceneObject> _loading;
    Ref<Engine::SceneObject> _loadingGroup;
    Ref<Engine::SceneObject> _updatePopup;
    Ref<IapProcessing> _processingIndicator;
    Ref<Engine::SceneObject> _retryUI;
    Ref<Engine::SceneObject> _connectionError;
    Ref<Engine::SceneObject> _connectingUIFade;
    Ref<Engine::SceneObject> _connectingUI;
    Ref<Engine::Slider> _connectingBar;
    Ref<Engine::Label> _connectionProgressDebug;
    Ref<Engine::Label> _userToken;
};
