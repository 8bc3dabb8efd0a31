/*
 * Ties the virtual handlers below to the five signals of the application's state manager. Init
 * subscribes them and Finish takes the same five off, so a signal added to one must be added to
 * the other. A derived class overrides the handlers without subscribing anything itself.
 */
#include "presentation/shell/StateListener.h"

#include "app/App.h"
#include "base/Fields.h"
#include "core/AppStateManager.h"

DESCRIBE(StateListener)

void StateListener::Init() {
    AppStateManager& states = *App::GetAppStateManager();
    states.OnBeforeStateTransition.Add(this, &StateListener::ProcessBeforeStateTransition);
    states.OnLeaveState.Add(this, &StateListener::ProcessLeaveState);
    states.OnBetweenStateTransition.Add(this, &StateListener::ProcessBetweenStateTransition);
    states.OnEnterState.Add(this, &StateListener::ProcessEnterState);
    states.OnAfterStateTransition.Add(this, &StateListener::ProcessAfterStateTransition);
}

void StateListener::Finish() {
    // At shutdown the application can be gone before this object, and then there is nothing left
    // to unsubscribe from.
    const Ref<AppStateManager> states = App::IsValid() ? App::GetAppStateManager() : nullptr;
    if (!states) return;
    states->OnBeforeStateTransition.Remove(this, &StateListener::ProcessBeforeStateTransition);
    states->OnLeaveState.Remove(this, &StateListener::ProcessLeaveState);
    states->OnBetweenStateTransition.Remove(this, &StateListener::ProcessBetweenStateTransition);
    states->OnEnterState.Remove(this, &StateListener::ProcessEnterState);
    states->OnAfterStateTransition.Remove(this, &StateListener::ProcessAfterStateTransition);
}
