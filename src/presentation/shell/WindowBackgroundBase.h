#pragma once
#include "presentation/shell/StateListener.h"

/// Shows its content while the application is in one of its states. It is enabled only while it is shown.
/// By itself it serves for backdrops, which come and go without animation.
class WindowBackgroundBase : public StateListener {
    ENGINE_COMPONENT(WindowBackgroundBase)

protected:
    void Init() override;
    /// These call `Show` and `Dismiss`, unless the move is between two of its own states.
    void ProcessEnterState(AppState previousState, AppState currentState, StateParameter parameter) override;
    void ProcessLeaveState(AppState currentState, AppState nextState, StateParameter parameter) override;

    virtual void Show();
    virtual void Dismiss();

    bool ShowsOn(AppState state) const;
    bool IsContentShown() const { return _content && _content->ActiveInHierarchy(); }
    void HideContent();

    std::vector<AppState> _showOnStates;
    Ref<Engine::SceneObject> _content;
};
