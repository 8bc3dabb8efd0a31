/*
 * Subscribes at creation and reports the toggle's state at start, so a handler learns the initial
 * value without a change; lacking a toggle, it stays silent.
 */
#include "presentation/shell/ToggleFollower.h"

#include "base/Fields.h"
#include "engine/ui/Toggle.h"

DESCRIBE(ToggleFollower, OPTIONAL(_toggle))

void ToggleFollower::OnCreated() {
    if (!_toggle) _toggle = GetComponent<Engine::Toggle>();
    if (_toggle) _toggle->onChanged.Add(this, &ToggleFollower::OnToggleChange);
}

void ToggleFollower::OnStarted() {
    if (_toggle) OnToggleChange(_toggle->IsOn());
}

void ToggleFollower::OnDestroyed() {
    if (_toggle) _toggle->onChanged.RemoveAll(this);
}
