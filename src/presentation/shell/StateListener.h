#pragma once
#include "core/AppState.h"
#include "core/StateParameter.h"
#include "engine/scene/Component.h"

/// Hears the application's changes of state from its creation to its destruction, enabled or not.
class StateListener : public Engine::Component {
    ENGINE_COMPONENT(StateListener)

public:
    using AppState = Constants::AppState;
    using StateParameter = Framework::StateParameter;

    void OnCreated() final { Init(); }
    void OnDestroyed() final { Finish(); }

protected:
    /// Override these two in place of `OnCreated` and `OnDestroyed`, and call the base's.
    virtual void Init();
    virtual void Finish();

    // In the order called. Each gets the state that is left, the one that is entered, and the request's parameter.
    // NOLINTBEGIN(performance-unnecessary-value-param): the listeners' signature
    virtual void ProcessBeforeStateTransition(AppState, AppState, StateParameter) {}
    virtual void ProcessLeaveState(AppState, AppState, StateParameter) {}
    virtual void ProcessBetweenStateTransition(AppState, AppState, StateParameter) {}
    virtual void ProcessEnterState(AppState, AppState, StateParameter) {}
    virtual void ProcessAfterStateTransition(AppState, AppState, StateParameter) {}
    // NOLINTEND(performance-unnecessary-value-param)
};
