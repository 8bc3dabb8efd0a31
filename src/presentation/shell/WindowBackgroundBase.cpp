/*
 * Switches a content object and the component's own enabled flag together as the application
 * changes state. Show and Dismiss are virtual, so a derived window can put animation around the
 * switch. With states A and B listed, a move from A to B calls neither.
 */
#include "presentation/shell/WindowBackgroundBase.h"

#include "base/Fields.h"

#include <algorithm>

DESCRIBE(WindowBackgroundBase, FIELDS(_showOnStates, _content))

void WindowBackgroundBase::Init() {
    StateListener::Init();
    HideContent();
}

void WindowBackgroundBase::ProcessEnterState(AppState previousState, AppState currentState, StateParameter) {
    if (ShowsOn(currentState) && !ShowsOn(previousState)) Show();
}

void WindowBackgroundBase::ProcessLeaveState(AppState currentState, AppState nextState, StateParameter) {
    if (ShowsOn(currentState) && !ShowsOn(nextState)) Dismiss();
}

void WindowBackgroundBase::Show() {
    if (!_content) return;
    SetEnabled(true);
    _content->SetActive(true);
}

void WindowBackgroundBase::Dismiss() {
    if (IsContentShown()) HideContent();
}

bool WindowBackgroundBase::ShowsOn(AppState state) const {
    return std::ranges::count(_showOnStates, state) > 0;
}

void WindowBackgroundBase::HideContent() {
    if (_content) _content->SetActive(false);
    // State signals still arrive while disabled, so a later state can show it again.
    SetEnabled(false);
}
