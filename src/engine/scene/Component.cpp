/*
 * Passes a component's requests to `Lifecycle`, which does the work of refreshing, queueing,
 * idling and destroying.
 */
#include "engine/scene/Component.h"

#include "base/Fields.h"
#include "engine/scene/Lifecycle.h"

namespace Engine {

DESCRIBE(Component, PROPERTIES(Enabled), METHODS(SetEnabled))

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    // Setting the same value again has no effects.
    if (std::exchange(_enabled, enabled) == enabled) return;
    if (_object) _object->NoteLookChange();
    // Before creation only the flag is kept, and no hooks are triggered from here.
    if (_created) Lifecycle::Refresh(*this);
}

void Component::Restart() {
    Lifecycle::QueueStart(*this);
}

void Component::IdleHooks(uint32_t hooks) {
    Lifecycle::SetIdle(*this, hooks, true);
}

void Component::WakeHooks(uint32_t hooks) {
    Lifecycle::SetIdle(*this, hooks, false);
}
void Component::DestroySelf() {
    Lifecycle::Destroy(*this);
}

} // namespace Engine
