/*
 * Keeps enabled listeners in the order of enabling, so that when the current one is disabled, the
 * one enabled before it takes over.
 */
#include "engine/audio/SoundListener.h"

#include "base/Fields.h"

namespace Engine {

DESCRIBE(SoundListener, ADDED_BY_CODE)

namespace {
std::vector<Ref<SoundListener>> enabledListeners;
}

Ref<SoundListener> SoundListener::Current() {
    return enabledListeners.empty() ? nullptr : enabledListeners.back();
}

void SoundListener::OnEnabled() {
    enabledListeners.push_back(this);
}

void SoundListener::OnDisabled() {
    std::erase(enabledListeners, Ref(this));
}

} // namespace Engine
